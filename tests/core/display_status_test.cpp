/*
 * Checks the texts of the status line: grouped numbers, clock times and sample positions, and the
 * conversions behind them. A column becomes a moment, the moment a time text and a sample index,
 * and the index is printed with as many digits as the window's span needs, which keeps the text at
 * a steady width.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include <unistd.h>

#include "view/display_geometry.h"
#include "view/display_status.h"

namespace {

constexpr int64_t SECOND = int64_t(1) << 32;

} // namespace

TEST(DisplayStatus, NumberFormatGrouped)
{
    // The digit count is exact: short numbers get leading zeros, and long ones lose their high
    // digits, as 123456 in 4 digits shows. Counts above the 20 digits of a 64-bit value still
    // work.
    const struct
    {
        uint64_t value;
        uint32_t digits;
        const char *text;
    } cases[] = {
        {1234567, 7, "1,234,567"},
        {42, 5, "00,042"},
        {123456, 4, "3,456"},
        {0, 1, "0"},
        {7, 3, "007"},
        {1000, 4, "1,000"},
        {72000, 6, "072,000"},
        {UINT64_MAX, 20, "18,446,744,073,709,551,615"},
        {5, 22, "0,000,000,000,000,000,000,005"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Number_FormatGrouped(c.value, c.digits), c.text) << c.value << ", " << c.digits;
}

TEST(DisplayStatusDeathTest, NumberFormatGroupedRefusesNoDigits)
{
    // The statement runs in a child process, and gtest matches the pattern against its stderr
    // only. The dup2 call sends stdout there too, so the message is seen on either stream.
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            Number_FormatGrouped(1, 0);
        },
        testing::ExitedWithCode(1), "^Assertion failed: 'digits_num', file \".*display_status\\.cpp\", line [0-9]+$");
}

TEST(DisplayStatus, PointerOneAndAHalfSecondsIn)
{
    // 48 kHz, a window spanning 480000 samples (ten seconds).
    EXPECT_EQ(Status_DigitsForSpan(uint64_t(10 * SECOND), 48000), 6u);
    const int64_t moment = SECOND + SECOND / 2;
    EXPECT_EQ(Status_TimeText(moment), "00:00:01.500");

    bool inside = false;
    const uint64_t sample_ix = SampleIx_AtMoment(moment, 48000, 100000, inside);
    EXPECT_EQ(sample_ix, 72000u);
    EXPECT_TRUE(inside);
    EXPECT_EQ(Status_SampleText(sample_ix, inside, 6), " 072,000");

    // With 72000 samples the last index is 71999, so index 72000 is just outside. The star takes
    // the place of the leading space and the width stays the same.
    SampleIx_AtMoment(moment, 48000, 72000, inside);
    EXPECT_FALSE(inside);
    EXPECT_EQ(Status_SampleText(sample_ix, inside, 6), "*072,000");
    EXPECT_STREQ(DISPLAY_STATUS__NOTHING, "----");
}

TEST(DisplayStatus, TimeTexts)
{
    // Milliseconds are cut, not rounded, so one moment before a second still shows .999. Hours
    // grow past two digits, and negative moments show as zero.
    const struct
    {
        int64_t moment;
        const char *text;
    } cases[] = {
        {0, "00:00:00.000"},
        {3661 * SECOND + SECOND / 4, "01:01:01.250"},
        {SECOND - 1, "00:00:00.999"},
        {100 * 3600 * SECOND, "100:00:00.000"},
        {-SECOND, "00:00:00.000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Status_TimeText(c.moment), c.text) << c.moment;
}

TEST(DisplayStatus, DigitsForSpan)
{
    // The count of samples across the window, n = ((span >> 16) × rate) >> 16.
    const struct
    {
        uint64_t span;
        uint32_t rate;
        uint32_t digits;
    } cases[] = {
        {0, 48000, 1},
        {uint64_t(SECOND), 0, 1},
        {uint64_t(SECOND), 9, 1},
        {uint64_t(SECOND), 10, 2},
        {uint64_t(SECOND), 999, 3},
        {uint64_t(SECOND), 1000, 4},
        // Within a millionth of a power of ten counts as reaching it.
        {uint64_t(SECOND), 999999, 7},
        {uint64_t(SECOND), 999990, 6},
        // A window zoomed all the way out: far more samples than 32 bits hold.
        {2000 * DISPLAY_TIME_PER_PIXEL_MAX, 48000, 15},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Status_DigitsForSpan(c.span, c.rate), c.digits) << c.span << " at " << c.rate;
}

TEST(DisplayStatus, PointerFarOutDoesNotWrap)
{
    // The product is about 2 × 10^20, past 64 bits, so it must stop at INT64_MAX, which is just
    // under 2^31 seconds.
    const int64_t moment = Moment_AtColumn(5000, DISPLAY_TIME_PER_PIXEL_MAX);
    EXPECT_EQ(moment, INT64_MAX);
    EXPECT_EQ(Status_TimeText(moment), "596523:14:07.999");
    bool inside = true;
    EXPECT_GT(SampleIx_AtMoment(moment, 48000, 100, inside), uint64_t(INT32_MAX));
    EXPECT_FALSE(inside);
    EXPECT_EQ(Moment_AtColumn(3, 1000), 3000);
}
