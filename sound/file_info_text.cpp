/*
 * Turns the text of dialog fields into numbers and builds the entries shown there. Both the sample
 * rate check and the reader of bits-per-sample entries rely on Text_ToUInt32_AutoBase, so they
 * accept the same spellings. The writer and the reader of those entries share one suffix constant,
 * which keeps them inverse to each other. No function keeps state between calls.
 */
#include "sound/file_info_text.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "base/string_format.h"
#include "sound/file.h"

bool Text_ToUInt32_AutoBase(const std::string &text, uint32_t &val)
{
    if (text.empty())
        return false;
    const char *begin = text.c_str();
    // Decimal, whatever zeros lead ("044100" is 44100 Hz, not octal); only an
    // explicit "0x" after the blanks and the sign makes it hexadecimal.
    const char *digits = begin;
    // This scan only looks for the "0x"; strtoul gets the whole text and skips the blanks and sign
    // itself. The cast is needed because isspace is undefined for negative values.
    while (std::isspace(static_cast<unsigned char>(*digits)))
        ++digits;
    if (*digits == '+' || *digits == '-')
        ++digits;
    // The base is passed explicitly because base 0 would read "010" as octal 8; here it is 10, and
    // "0x10" is 16.
    const int base = digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X') ? 16 : 10;
    char *end = nullptr;
    // strtoul sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    const unsigned long value = std::strtoul(begin, &end, base);
    // An embedded zero byte ends the conversion early: not the whole text.
    if (errno == ERANGE || end == begin || end != begin + text.size())
        return false;
    // unsigned long is 64 bits here: a rate must not wrap into a small one.
    if (value > UINT32_MAX)
        return false;
    // strtoul negates modulo 2^64, so "-18446744073709551615" would read as 1.
    const char *sign = begin;
    while (std::isspace(static_cast<unsigned char>(*sign)))
        ++sign;
    // "-0" passes, as its value is zero.
    if (*sign == '-' && value != 0)
        return false;
    val = static_cast<uint32_t>(value);
    return true;
}

// The rate is stored before the catalogue is asked, so it can change even when the result is
// false. Without a rate list the result is true even for text that does not convert, and the rate
// then stays as it was.
bool SampleRateText_IsUsable(int32_t format, int32_t subformat, const std::string &text, uint32_t &rate)
{
    uint32_t value = 0;
    const bool converts = Text_ToUInt32_AutoBase(text, value);
    if (converts)
        rate = value;
    if (!File::SampleRates_HaveList(format, subformat))
        return true;
    return converts && File::SampleRate_IsValid(format, subformat, value);
}

// Two digits are the least width: tag 2 gives "02" and tag 256 gives "100".
std::string SubformatEntry_Format(int32_t tag, const char *name)
{
    return String_Format("%02x - %s", static_cast<unsigned>(tag), name);
}

namespace {

// The leading blank belongs to the suffix, so cutting it off leaves the bare number.
const char BITS_ENTRY__FLOAT_SUFFIX[] = " float";

} // namespace

std::string BitsPerSampleEntry_Format(uint32_t bits, bool is_float)
{
    return String_Format("%u%s", static_cast<unsigned>(bits), is_float ? BITS_ENTRY__FLOAT_SUFFIX : "");
}

bool BitsPerSampleEntry_Read(const std::string &text, uint32_t &bits, bool &is_float)
{
    // sizeof counts the terminating zero: 7 - 1 = 6 characters.
    const size_t suffix_size = sizeof(BITS_ENTRY__FLOAT_SUFFIX) - 1;
    // The text must be longer than the suffix; " float" alone goes to the number conversion and
    // fails there.
    const bool has_suffix = text.size() > suffix_size &&
                            text.compare(text.size() - suffix_size, suffix_size, BITS_ENTRY__FLOAT_SUFFIX) == 0;
    const std::string number = has_suffix ? text.substr(0, text.size() - suffix_size) : text;
    if (!Text_ToUInt32_AutoBase(number, bits))
        return false;
    // Set only after the number has converted, so a failure leaves both outputs alone.
    is_float = has_suffix;
    return true;
}

// Names bits 0 to 17 and bit 31. Other bits show only in the hexadecimal number: 0x40001 gives
// "0x40001 (FL)".
std::string ChannelMask_Text(uint32_t mask)
{
    // The speakers of WAVE_FORMAT_EXTENSIBLE, bit 0 first.
    static const char *const SPEAKERS[] = {"FL",  "FR",  "FC",  "LFE", "BL",  "BR",  "FLC", "FRC", "BC",
                                           "SL",  "SR",  "TC",  "TFL", "TFC", "TFR", "TBL", "TBC", "TBR"};
    std::string names;
    for (size_t bit = 0; bit < sizeof SPEAKERS / sizeof SPEAKERS[0]; ++bit)
        if (mask & (1u << bit))
            names += (names.empty() ? "" : " ") + std::string(SPEAKERS[bit]);
    if (mask & 0x80000000u)
        names += (names.empty() ? "" : " ") + std::string("all");
    if (names.empty())
        names = "none named";
    return String_Format("0x%X (%s)", static_cast<unsigned>(mask), names.c_str());
}
