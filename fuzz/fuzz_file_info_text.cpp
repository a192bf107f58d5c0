// The properties dialog's sample-rate and bits fields: a format, a subformat and
// any text. The number reader must agree with a plain reading of the text in its
// automatic base, and the rate field must be usable exactly when the catalogue
// takes what was read.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/string_format.h"
#include "sound/file.h"
#include "sound/file_info_text.h"

namespace {

void Fuzz_Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool Char_IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int Digit_Value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 99;
}

// The reading the field promises: blanks, a sign, a number in base 16 ("0x") or
// 10 (leading zeros included) filling the rest of the text, at most 2^32 - 1, and
// no value but 0 after a minus.
bool Text_ReadReference(const std::string &text, uint32_t &val)
{
    size_t ix = 0;
    while (ix < text.size() && Char_IsBlank(text[ix]))
        ++ix;
    bool minus = false;
    if (ix < text.size() && (text[ix] == '+' || text[ix] == '-'))
        minus = text[ix++] == '-';
    int base = 10;
    if (ix + 2 < text.size() && text[ix] == '0' && (text[ix + 1] == 'x' || text[ix + 1] == 'X') &&
        Digit_Value(text[ix + 2]) < 16)
    {
        base = 16;
        ix += 2;
    }
    if (ix == text.size())
        return false;
    uint64_t value = 0;
    for (; ix < text.size(); ++ix)
    {
        const int digit = Digit_Value(text[ix]);
        if (digit >= base)
            return false;
        value = value * uint64_t(base) + uint64_t(digit);
        if (value > UINT32_MAX)
            return false;
    }
    if (minus && value != 0)
        return false;
    val = static_cast<uint32_t>(value);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    int32_t format = FILE_FORMAT__RIFF, subformat = 1;
    if (size >= 5)
    {
        format = static_cast<int8_t>(data[0]);
        std::memcpy(&subformat, data + 1, 4);
        data += 5;
        size -= 5;
    }
    const std::string text(reinterpret_cast<const char *>(data), size);

    constexpr uint32_t SENTINEL = 0xA5A5A5A5u;
    uint32_t value = SENTINEL, expected = SENTINEL;
    const bool ok = Text_ToUInt32_AutoBase(text, value);
    const bool expected_ok = Text_ReadReference(text, expected);
    Fuzz_Check(ok == expected_ok);
    Fuzz_Check(value == expected);

    uint32_t rate = SENTINEL;
    const bool usable = SampleRateText_IsUsable(format, subformat, text, rate);
    Fuzz_Check(rate == value);
    if (File::SampleRates_HaveList(format, subformat))
        Fuzz_Check(usable == (ok && File::SampleRate_IsValid(format, subformat, value)));
    else
        Fuzz_Check(usable);

    // The bits choice holds the catalogue's sizes as text; each must read back.
    uint16_t bits = 0;
    bool is_float = false;
    for (int32_t ix = 0; File::BitsPerSample_Get(format, subformat, ix, &bits, &is_float); ++ix)
    {
        uint32_t read = 0;
        bool read_float = !is_float;
        Fuzz_Check(BitsPerSampleEntry_Read(BitsPerSampleEntry_Format(bits, is_float), read, read_float) &&
                   read == bits && read_float == is_float);
    }
    // Any text: an entry that reads back formats to a text that reads the same.
    {
        uint32_t read = 0;
        bool read_float = false;
        if (BitsPerSampleEntry_Read(text, read, read_float))
        {
            uint32_t again = 0;
            bool again_float = !read_float;
            Fuzz_Check(BitsPerSampleEntry_Read(BitsPerSampleEntry_Format(read, read_float), again, again_float) &&
                       again == read && again_float == read_float);
        }
    }
    return 0;
}
