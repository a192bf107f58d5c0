#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "sound/time_range.h"
#include "test_support.h"

namespace {

constexpr int64_t S = MOMENT_SECOND;

struct SpanCase
{
    uint32_t rate;
    uint64_t samples_num;
    int64_t moment_begin;
    int64_t begin, end;
    uint64_t first, count;
};

void PrintTo(const SpanCase &c, std::ostream *os)
{
    *os << c.rate << " Hz, " << c.samples_num << " samples from " << c.moment_begin << ", [" << c.begin << ", "
        << c.end << ")";
}

Wave &Wave_Make(Wave &wave, uint32_t rate, uint64_t samples_num, int64_t moment_begin)
{
    // The span arithmetic reads only the count, the rate and the start.
    wave.m_sample_rate = rate;
    wave.m_samples_num = samples_num;
    wave.m_moment_begin = moment_begin;
    return wave;
}

// Sample moments (ceil(i × 2^32 / rate)) at the rates of the table:
// 44100: 0, 97392, 194784; 48000: 0, 89479, 178957, sample 10 at 894785, 50 at 4473925;
// 96000: 0, 44740, 89479, sample 99 at 4429186; 1: i × 2^32.
const SpanCase SPAN_CASES[] = {
    // An end at a sample's moment leaves it out, a beginning there takes it in.
    {44100, 100, 0, 0, 97392, 0, 1},
    {44100, 100, 0, 97391, 97392, 1, 0},
    {44100, 100, 0, 97392, 97393, 1, 1},
    {44100, 100, 0, 97391, 194784, 1, 1},
    {44100, 100, 0, 97391, 194785, 1, 2},
    {48000, 100, 0, 89478, 89479, 1, 0},
    {48000, 100, 0, 89479, 89480, 1, 1},
    {48000, 100, 0, 1, 4473925, 1, 49},
    {48000, 100, 0, 894785, 894786, 10, 1},
    {96000, 100, 0, 44739, 44740, 1, 0},
    {96000, 100, 0, 44740, 89479, 1, 1},
    {96000, 100, 0, 4429186, 4429187, 99, 1},
    {1, 100, 0, 0, 1, 0, 1},
    {1, 100, 0, 1, S, 1, 0},
    {1, 100, 0, S, S + 1, 1, 1},
    {1, 100, 0, S - 1, 2 * S + 1, 1, 2},
    // Whole waves, and ranges reaching past either end, are clipped to the samples.
    {48000, 100, 0, 0, S, 0, 100},
    {48000, 100, 0, INT64_MIN, INT64_MAX, 0, 100},
    {96000, 100, 0, 4429186, S, 99, 1},
    {44100, 100, 0, -S, 97393, 0, 2},
    {1, 100, 0, 98 * S, 1000 * S, 98, 2},
    // Past the end or before the start: nothing.
    {44100, 100, 0, S, 2 * S, 100, 0},
    {1, 100, 0, 100 * S, INT64_MAX, 100, 0},
    {44100, 100, 0, -S, 0, 0, 0},
    // A wave starting later: moments count from its start.
    {1, 10, 5 * S, 5 * S, 6 * S, 0, 1},
    {1, 10, 5 * S, 0, 5 * S + 1, 0, 1},
    {1, 10, 5 * S, 6 * S + 1, 8 * S + 1, 2, 2},
    {1, 10, -3 * S, -3 * S, -1 * S, 0, 2},
    // Empty and inverted ranges hold nothing, wherever they lie.
    {44100, 100, 0, 97392, 97392, 0, 0},
    {44100, 100, 0, 194784, 97392, 0, 0},
    {1, 100, 0, INT64_MAX, INT64_MIN, 0, 0},
    // A wave without a rate has no duration.
    {0, 100, 0, 0, S, 0, 0},
    // Nor does an empty wave hold anything.
    {48000, 0, 0, 0, S, 0, 0},
};

class TimeRangeSpanTest : public testing::TestWithParam<SpanCase>
{
};

TEST_P(TimeRangeSpanTest, SamplesWhoseMomentLiesInTheRange)
{
    const SpanCase &c = GetParam();
    Wave wave;
    const SampleSpan span = TimeRange_GetSamples({c.begin, c.end}, Wave_Make(wave, c.rate, c.samples_num, c.moment_begin));
    EXPECT_EQ(span.count, c.count);
    if (c.count)
    {
        EXPECT_EQ(span.first, c.first);
    }
    wave.m_samples_num = 0;
}

INSTANTIATE_TEST_SUITE_P(Table, TimeRangeSpanTest, testing::ValuesIn(SPAN_CASES));

// Cuts at every sample's moment and one either side of it, at several rates and
// starts: the pieces between consecutive cuts hold exactly the samples whose
// moment (as the wave itself gives it) lies in them, and together every sample once.
TEST(TimeRangeSpan, AdjacentRangesSplitTheSamplesExactly)
{
    for (uint32_t rate : {1u, 7u, 44100u, 48000u, 96000u, 192000u, 4294967295u})
        for (int64_t moment_begin : {int64_t(0), int64_t(12345), -3 * S})
        {
            SCOPED_TRACE(testing::Message() << rate << " Hz from " << moment_begin);
            Wave wave;
            Wave_Make(wave, rate, 60, moment_begin);
            std::vector<int64_t> moments;
            std::vector<int64_t> cuts = {INT64_MIN, moment_begin - 1};
            for (uint64_t i = 0; i < 60; ++i)
            {
                int64_t m = 0;
                wave.SampleIx_ToMoment(i, m);
                moments.push_back(m);
                cuts.insert(cuts.end(), {m - 1, m, m + 1});
            }
            cuts.push_back(INT64_MAX);
            std::sort(cuts.begin(), cuts.end());
            uint64_t next = 0;
            for (size_t k = 0; k + 1 < cuts.size(); ++k)
            {
                const TimeRange range{cuts[k], cuts[k + 1]};
                const SampleSpan span = TimeRange_GetSamples(range, wave);
                uint64_t expected = 0;
                for (int64_t m : moments)
                    expected += m >= range.begin && m < range.end;
                ASSERT_EQ(span.count, expected) << "[" << range.begin << ", " << range.end << ")";
                if (span.count)
                {
                    ASSERT_EQ(span.first, next);
                }
                next += span.count;
            }
            EXPECT_EQ(next, 60u);
            wave.m_samples_num = 0;
        }
}

struct InsertCase
{
    uint32_t rate;
    int64_t moment;
    uint64_t insert_ix;
};

// An insertion goes before the first sample at or after the moment.
TEST(TimeRangeInsertIx, FirstSampleAtOrAfterTheMomentClippedToTheEnd)
{
    const InsertCase cases[] = {
        {44100, 0, 0},          {44100, 1, 1},  {44100, 97392, 1}, {44100, 97393, 2},
        {48000, -S, 0},         {48000, S, 10}, {1, 3 * S, 3},     {1, 3 * S + 1, 4},
        {1, INT64_MAX, 10},     {0, S, 0},
    };
    for (const InsertCase &c : cases)
    {
        Wave wave;
        Wave_Make(wave, c.rate, 10, 0);
        EXPECT_EQ(TimeRange_GetInsertIx(c.moment, wave), c.insert_ix) << c.rate << " Hz at " << c.moment;
        wave.m_samples_num = 0;
    }
}

struct LengthCase
{
    uint32_t rate;
    int64_t begin, end;
    uint64_t samples_num;
};

// The length in samples of a stretch anywhere, the wave's end or start no limit.
TEST(TimeRangeSamplesNum, SamplesTheStretchWouldHoldAtTheRate)
{
    const LengthCase cases[] = {
        {48000, 0, S, 48000},
        {48000, 5 * S, 6 * S, 48000},
        {44100, 1, 97393, 1},
        {44100, 0, 97393, 2},
        {44100, 97391, 97392, 0},
        {1, -3 * S, -S, 2},
        {1, -3 * S + 1, -S + 1, 2},
        {1, -3 * S + 1, -S, 1},
        {96000, 0, 0, 0},
        {96000, S, 0, 0},
        {0, 0, S, 0},
        // The widest stretch at the highest rate: 2^64 - 2^32 - 1 samples, no wrap.
        {4294967295u, INT64_MIN, INT64_MAX, 18446744069414584319u},
    };
    for (const LengthCase &c : cases)
    {
        Wave wave;
        Wave_Make(wave, c.rate, 10, 0);
        EXPECT_EQ(TimeRange_GetSamplesNum({c.begin, c.end}, wave), c.samples_num)
            << c.rate << " Hz [" << c.begin << ", " << c.end << ")";
        wave.m_samples_num = 0;
    }
}

} // namespace
