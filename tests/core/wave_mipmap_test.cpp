/*
 * Checks the levels of minimum, average and maximum that a wave keeps for drawing, and the columns
 * read from them. Level 0 corresponds to the samples and each higher level summarises up to 256
 * entries of the one below. A column request fills the levels it needs, so the tests look both at
 * the returned values and at which levels exist afterwards. Replacing the samples must drop the
 * levels, and the next request builds them anew.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <numeric>
#include <vector>

#include "data/wave.h"
#include "test_support.h"

namespace {

// A wave at 1 Hz, so that a column of n samples lasts n seconds.
struct TestWave : SampleWave
{
    explicit TestWave(const std::vector<int32_t> &samples) : SampleWave(samples, 1) {}

    struct Blend
    {
        bool found;
        int32_t min, avg, max;
        bool operator==(const Blend &o) const
        {
            // Two columns that were not found are equal whatever their values, so the outputs of a
            // failed request are not compared.
            return found == o.found && (!found || (min == o.min && avg == o.avg && max == o.max));
        }
    };
    Blend Column(WaveViewMode mode, int64_t first_sample, int64_t samples_per_column)
    {
        Blend blend{};
        // One sample lasts one second here, so multiplying an index by MOMENT_SECOND gives the
        // moment of exactly that sample.
        blend.found = wave.Blend_Get(first_sample * MOMENT_SECOND, samples_per_column * MOMENT_SECOND, mode,
                                     blend.min, blend.avg, blend.max);
        return blend;
    }
};

void PrintTo(const TestWave::Blend &b, std::ostream *os)
{
    if (b.found)
        *os << "{" << b.min << ", " << b.avg << ", " << b.max << "}";
    else
        *os << "false";
}

std::vector<int32_t> Ramp(size_t n, int32_t scale = 1)
{
    std::vector<int32_t> samples(n);
    // With the default scale each value equals its index, so the minimum and maximum of a column
    // name the first and last sample it took in.
    for (size_t i = 0; i < n; ++i)
        samples[i] = static_cast<int32_t>(i) * scale;
    return samples;
}

const TestWave::Blend NOTHING = {false, 0, 0, 0};

} // namespace

TEST(WaveMipmap, LevelSizesOfAThousandSamples)
{
    TestWave t(Ramp(1000));
    ASSERT_TRUE(t.wave.Mipmap_LevelFill(3));
    // Sizes round up: 1000 / 256 gives 4 entries, those 4 fit in one, and a level never shrinks
    // below one entry. At level 2 the short last entry weighs as much as the full ones, so the
    // average is (127 + 383 + 639 + 883) / 4 = 508, while the samples themselves average 499.5.
    const uint64_t expected[] = {1000, 4, 1, 1};
    for (int lvl = 0; lvl < 4; ++lvl)
    {
        EXPECT_EQ(t.wave.m_mipmap_level_size[lvl], expected[lvl]) << "level " << lvl;
        EXPECT_TRUE(t.wave.m_is_mipmap_level_filled[lvl]);
    }
    EXPECT_FALSE(t.wave.m_is_mipmap_level_allocated[4]);
    // Entry 3 of level 1 summarises samples 768 ... 999.
    EXPECT_EQ(t.wave.m_data_mipmap_min[1][3], 768);
    EXPECT_EQ(t.wave.m_data_mipmap_max[1][3], 999);
    EXPECT_EQ(t.wave.m_data_mipmap_avg[1][3], (768 + 999) / 2);
    // A level's average is the plain average of the averages below it.
    EXPECT_EQ(t.wave.m_data_mipmap_avg[2][0], (127 + 383 + 639 + 883) / 4);
    EXPECT_EQ(Wave::Mipmap_LevelForSize(255), 0);
    EXPECT_EQ(Wave::Mipmap_LevelForSize(256), 1);
    EXPECT_EQ(Wave::Mipmap_LevelForSize(65535), 1);
    EXPECT_EQ(Wave::Mipmap_LevelForSize(65536), 2);
}

TEST(WaveMipmap, ColumnWidthChoosesTheLevel)
{
    TestWave narrow(Ramp(5000));
    // A column of 300 samples is still served from level 0, although a size of 256 already maps to
    // level 1. Separate waves keep the levels built by one width from hiding what the other
    // builds.
    EXPECT_TRUE(narrow.Column(WAVE_VIEW_MODE__MIPMAP, 0, 300).found);
    EXPECT_TRUE(narrow.wave.m_is_mipmap_level_filled[0]);
    EXPECT_FALSE(narrow.wave.m_is_mipmap_level_allocated[1]);

    TestWave wide(Ramp(5000));
    EXPECT_TRUE(wide.Column(WAVE_VIEW_MODE__MIPMAP, 0, 2000).found);
    EXPECT_TRUE(wide.wave.m_is_mipmap_level_filled[1]);
    EXPECT_FALSE(wide.wave.m_is_mipmap_level_allocated[2]);
}

TEST(WaveMipmap, ThreeModesOnSmallWaves)
{
    struct Case
    {
        const char *name;
        WaveViewMode mode;
        int64_t first, per_column;
        TestWave::Blend expected;
    };
    // The simple mode looks at the first sample only and draws from zero to it, with an average of
    // 0. The other modes take in the sample at the end index too: samples 0 ... 3 sum to 0, and
    // the column from 4 is cut to 100 and 7, whose average 53.5 becomes 53.
    const std::vector<int32_t> samples = {-5, 10, 3, -8, 100, 7};
    const Case cases[] = {
        {"simple, negative sample: bar from the middle", WAVE_VIEW_MODE__SIMPLE, 0, 3, {true, -5, 0, 0}},
        {"simple, positive sample", WAVE_VIEW_MODE__SIMPLE, 1, 3, {true, 0, 0, 10}},
        // first = 0, last = 3 inclusive.
        {"full", WAVE_VIEW_MODE__FULL, 0, 3, {true, -8, 0, 10}},
        {"full, last column stops at the last sample", WAVE_VIEW_MODE__FULL, 4, 10, {true, 7, 53, 100}},
        {"mipmap on the samples", WAVE_VIEW_MODE__MIPMAP, 0, 3, {true, -8, 0, 10}},
        {"mipmap, last column", WAVE_VIEW_MODE__MIPMAP, 4, 10, {true, 7, 53, 100}},
        {"simple past the end", WAVE_VIEW_MODE__SIMPLE, 6, 1, NOTHING},
        {"full past the end", WAVE_VIEW_MODE__FULL, 6, 1, NOTHING},
        {"mipmap past the end", WAVE_VIEW_MODE__MIPMAP, 6, 1, NOTHING},
    };
    for (const Case &c : cases)
    {
        TestWave t(samples);
        EXPECT_EQ(t.Column(c.mode, c.first, c.per_column), c.expected) << c.name;
    }
    // Truncation toward zero of the average.
    TestWave odd({-3, -4});
    // A width of 1 takes in samples 0 and 1, so the average is -7 / 2 = -3.5, giving -3 where
    // rounding down would give -4.
    EXPECT_EQ(odd.Column(WAVE_VIEW_MODE__FULL, 0, 1), (TestWave::Blend{true, -4, -3, -3}));
}

TEST(WaveMipmap, EmptyWaveAnswersFalseInEveryMode)
{
    for (WaveViewMode mode : {WAVE_VIEW_MODE__SIMPLE, WAVE_VIEW_MODE__MIPMAP, WAVE_VIEW_MODE__FULL})
    {
        TestWave t({});
        EXPECT_EQ(t.Column(mode, 0, 1000), NOTHING) << "mode " << mode;
    }
    // Unlike the waves above, this one never had Data_Allocate called, and the request must still
    // answer false.
    Wave never_allocated;
    never_allocated.m_sample_rate = 48000;
    int32_t min, avg, max;
    EXPECT_FALSE(never_allocated.Blend_Get(0, MOMENT_SECOND, WAVE_VIEW_MODE__MIPMAP, min, avg, max));
}

TEST(WaveMipmap, FarColumnsOfHugeWidthAreEmptyWithoutOverflow)
{
    // A moment and a column width whose sum leaves 64 bits: no column, in every mode.
    TestWave t(Ramp(1000));
    for (WaveViewMode mode : {WAVE_VIEW_MODE__SIMPLE, WAVE_VIEW_MODE__MIPMAP, WAVE_VIEW_MODE__FULL})
    {
        int32_t min, avg, max;
        EXPECT_FALSE(t.wave.Blend_Get(INT64_MAX - 5, INT64_MAX / 2 + 7, mode, min, avg, max)) << "mode " << mode;
    }
}

TEST(WaveMipmap, ColumnInsideThePartialLastEntryButPastTheEndIsEmpty)
{
    // 1000 samples: entry 3 of level 1 covers 768 ... 1023 but only 768 ... 999 exist.
    TestWave t(Ramp(1000));
    // 1000 / 256 = 3 is a valid entry, so the start has to be compared with the number of samples
    // as well. Starting at 999, one sample earlier, returns the whole entry, including samples
    // before the column.
    EXPECT_EQ(t.Column(WAVE_VIEW_MODE__MIPMAP, 1000, 1200), NOTHING);
    EXPECT_EQ(t.Column(WAVE_VIEW_MODE__MIPMAP, 999, 1200), (TestWave::Blend{true, 768, 883, 999}));
}

TEST(WaveMipmap, CoarseColumnsMatchTheFullScanOnAConstantWave)
{
    // A constant gives the same answer at every level and alignment. The last level 1 entry holds
    // only 300000 - 1171 × 256 = 224 samples, so dividing its sum by 256 would show as a wrong
    // average.
    TestWave t(std::vector<int32_t>(300000, -1234567));
    for (int64_t per_column : {1, 5, 300, 2000, 70000, 1000000})
        for (int64_t first : {0, 255, 256, 65535, 299999})
        {
            const TestWave::Blend expected{true, -1234567, -1234567, -1234567};
            EXPECT_EQ(t.Column(WAVE_VIEW_MODE__MIPMAP, first, per_column), expected)
                << per_column << " per column from " << first;
        }
}

TEST(WaveMipmap, RebuiltFromTheNewSamplesAfterProcessing)
{
    TestWave t(Ramp(5000));
    // Level 1 has 20 entries, the last covering only 4864 ... 4999. The average of their averages
    // is 51120 / 20 = 2556, not the 2499 of a plain scan.
    EXPECT_EQ(t.Column(WAVE_VIEW_MODE__MIPMAP, 0, 4999), (TestWave::Blend{true, 0, 2556, 4999}));
    ASSERT_TRUE(t.wave.SetSize_ForProcessing(2000));
    std::fill_n(t.wave.m_data_processing.get(), 2000, 42);
    t.wave.Data_CommitProcessing();
    for (int lvl = 0; lvl < WAVE_MIPMAP_LEVELS_NUM; ++lvl)
        EXPECT_FALSE(t.wave.m_is_mipmap_level_allocated[lvl]);
    // The same column now reaches past the 2000 new samples and is cut to them; 2000 / 256 rounds
    // up to the 8 entries checked below.
    EXPECT_EQ(t.Column(WAVE_VIEW_MODE__MIPMAP, 0, 4999), (TestWave::Blend{true, 42, 42, 42}));
    EXPECT_EQ(t.wave.m_mipmap_level_size[1], 8u);
}

TEST(WaveMipmapDeathTest, UnknownViewModeAndNegativeMomentAreFatal)
{
    auto blend = [](WaveViewMode mode, int64_t moment) {
        // Death tests match only what the child process writes to standard error, so its standard
        // output is sent there too. The lambda runs inside EXPECT_EXIT, which leaves the test's
        // own output alone.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        TestWave t({1, 2, 3});
        int32_t min, avg, max;
        t.wave.Blend_Get(moment, MOMENT_SECOND, mode, min, avg, max);
    };
    EXPECT_EXIT(blend(7, 0), testing::ExitedWithCode(1),
                "^Wave::GetBlendForMoment \\(\\) :  wave view mode 7 is unknown$");
    EXPECT_EXIT(blend(WAVE_VIEW_MODE__FULL, -1), testing::ExitedWithCode(1),
                "^Assertion failed: 'moment >= 0', file \".*wave_mipmap\\.cpp\", line [0-9]+$");
}
