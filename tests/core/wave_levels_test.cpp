/*
 * Checks how a wave measures its lowest and highest sample. Small tables fix the rule that zero
 * takes part in both, a long pseudo-random wave checks that no position is skipped, and a wave
 * without an array separates the harmless empty case from a broken one. Waves that were allocated
 * are released by hand at the end of each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "base/debug_check.h"
#include "data/wave.h"
#include "test_support.h"

namespace {

using Samples = std::vector<int32_t>;

TEST(WaveLevelsUpdate, MostNegativeAndMostPositiveWithZeroForAMissingSign)
{
    const struct
    {
        Samples samples;
        int32_t min, max;
    } cases[] = {
        {{}, 0, 0},
        {{0, 0}, 0, 0},
        {{5, 7, 3}, 0, 7},
        {{-5, -7, -3}, -7, 0},
        {{1000, -3000, 20}, -3000, 1000},
        {{INT32_MIN, INT32_MAX}, INT32_MIN, INT32_MAX},
        {{-1073741824, 1073676288}, -1073741824, 1073676288},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.samples));
        Wave wave;
        ASSERT_TRUE(wave.Data_Allocate(c.samples.size()));
        std::copy(c.samples.begin(), c.samples.end(), wave.m_data.get());
        // Stale levels with the wrong signs show that the update overwrites both fields, even for
        // the row without samples.
        wave.m_level_min = 123;
        wave.m_level_max = -123;
        wave.Levels_Update();
        EXPECT_EQ(wave.m_level_min, c.min);
        EXPECT_EQ(wave.m_level_max, c.max);
        wave.Reference_Release();
    }
}

TEST(WaveLevelsUpdate, LongWaveMatchesAPlainScan)
{
    std::mt19937 random(5);
    Samples samples(100003);
    for (int32_t &s : samples)
        s = static_cast<int32_t>(random() >> 2) - (1 << 29);
    // The noise stays within -536870912 ... 536870911, so these two planted samples must be the
    // extremes. The second sits at the very last index, where a scan working in blocks could miss
    // it.
    samples[77777] = -2000000000;
    samples[100002] = 2000000001;
    Wave wave;
    ASSERT_TRUE(wave.Data_Allocate(samples.size()));
    std::copy(samples.begin(), samples.end(), wave.m_data.get());
    wave.Levels_Update();
    EXPECT_EQ(wave.m_level_min, -2000000000);
    EXPECT_EQ(wave.m_level_max, 2000000001);
    wave.Reference_Release();
}

TEST(WaveLevelsUpdate, WaveWithoutSamplesReportsZero)
{
    // Never allocated, as after a refused allocation: no samples to measure, and
    // nothing wrong with that. Samples without an array are a broken wave.
    Wave wave;
    wave.m_level_min = 1;
    wave.m_level_max = 1;
    int checks = 0;
    const DebugCheckHook previous = Debug_CheckHookSet([&](const char *, const char *, int) { ++checks; });
    wave.Levels_Update();
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(wave.m_level_min, 0);
    EXPECT_EQ(wave.m_level_max, 0);
    // Three samples are claimed with no array behind them, which must trigger the debug check
    // exactly once.
    wave.m_samples_num = 3;
    wave.Levels_Update();
    EXPECT_EQ(checks, 1);
    // The count again agrees with the missing array before the wave is destroyed. The hook is put
    // back because it refers to the local counter.
    wave.m_samples_num = 0;
    Debug_CheckHookSet(previous);
}

} // namespace
