/*
 * Turns positions on the time axis into sample indices and status bar texts. Moments count 2^32 to
 * the second, so products with a sample rate or column width are taken in 128 bits before being
 * shifted or capped. The range text is put together from the same time and digit-grouping helpers.
 */
#include "view/display_status.h"

#include <cinttypes>
#include <cmath>

#include "base/fatal.h"
#include "base/string_format.h"

namespace {

__extension__ typedef unsigned __int128 uint128;

// Compares before narrowing; a plain cast would turn 2^64 + 5 into 5.
uint64_t Saturate(uint128 value, uint64_t max)
{
    return value > max ? max : static_cast<uint64_t>(value);
}

} // namespace

std::string Number_FormatGrouped(uint64_t value, uint32_t digits_num)
{
    ASSERT_FATAL(digits_num);
    const uint64_t chars_num = uint64_t(digits_num) + (digits_num - 1) / 3;
    ASSERT_FATAL(chars_num);
    std::string text(chars_num, '0');
    uint64_t i = chars_num;
    // Fills from the right, so value may run out early and leave zeros: (42, 4) gives "0,042".
    for (uint32_t digit = 0; digit < digits_num; ++digit)
    {
        if (digit && digit % 3 == 0)
        {
            ASSERT_FATAL((signed)i > 0);
            text[--i] = ',';
        }
        text[--i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return text;
}

int64_t Moment_AtColumn(uint64_t x, uint64_t time_per_pixel)
{
    return static_cast<int64_t>(Saturate(static_cast<uint128>(x) * time_per_pixel, INT64_MAX));
}

uint64_t SampleIx_AtMoment(int64_t moment, uint32_t sample_rate, uint64_t samples_num, bool &inside)
{
    const uint64_t position = moment < 0 ? 0 : static_cast<uint64_t>(moment);
    // 1.5 seconds is 3 × 2^31; at 48000 per second this yields 72000. The index is not capped at
    // samples_num, only flagged through inside.
    const uint64_t sample_ix = static_cast<uint64_t>((static_cast<uint128>(position) * sample_rate) >> 32);
    inside = sample_ix < samples_num;
    return sample_ix;
}

uint32_t Status_DigitsForSpan(uint64_t span, uint32_t sample_rate)
{
    // Wide arithmetic: a window zoomed far out spans more samples than 32 bits hold.
    const uint64_t samples = static_cast<uint64_t>(((static_cast<uint128>(span >> 16)) * sample_rate) >> 16);
    if (!samples)
        return 1;
    // The small addend keeps 1000 at four digits should log10 land just under 3. Zero samples had
    // to return earlier, as log10 has no finite value there.
    const double digits = std::floor(std::log10(static_cast<double>(samples)) + 0.000001) + 1;
    return digits < 1 ? 1 : static_cast<uint32_t>(digits);
}

std::string Status_TimeText(int64_t moment)
{
    const uint64_t position = moment < 0 ? 0 : static_cast<uint64_t>(moment);
    const uint32_t secs = static_cast<uint32_t>(position >> 32);
    // The fraction is cut, not rounded, so it stays at 999 or below and never carries into the
    // seconds.
    const uint32_t ms = static_cast<uint32_t>(((position & 0xFFFFFFFFu) * 1000) >> 32);
    return String_Format("%02u:%02u:%02u.%03u", secs / 3600, (secs / 60) % 60, secs % 60, ms);
}

std::string Status_SampleText(uint64_t sample_ix, bool inside, uint32_t digits)
{
    return String_Format("%c%s", inside ? ' ' : '*', Number_FormatGrouped(sample_ix, digits).c_str());
}

std::string Number_FormatGroupedAll(uint64_t value)
{
    uint32_t digits = 1;
    for (uint64_t rest = value / 10; rest; rest /= 10)
        ++digits;
    return Number_FormatGrouped(value, digits);
}

std::string Status_RangeText(int64_t begin, int64_t end, bool has_samples, uint64_t sample_first,
                             uint64_t samples_num)
{
    // The length is formatted from the exact difference, so it can differ by a millisecond from
    // the two printed ends. An end before begin shows as zero length.
    std::string text = "Range " + Status_TimeText(begin) + " - " + Status_TimeText(end) + " (" +
                       Status_TimeText(end - begin) + ")";
    if (has_samples)
        text += ", samples " + Number_FormatGroupedAll(sample_first) + " - " +
                Number_FormatGroupedAll(sample_first + samples_num) + " (" + Number_FormatGroupedAll(samples_num) + ")";
    return text;
}
