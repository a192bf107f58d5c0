/*
 * Checks peak calculation, the level report text and the combined minimum and maximum kept in the
 * project. Each report test builds an in-memory project from literal sample lists, selects waves
 * by position and compares the report text exactly, so number format and line order count too. The
 * report also leaves the combined levels of the selection in the project, which several tests read
 * afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/sample.h"
#include "sound/level_report.h"
#include "sound/project.h"
#include "test_support.h"

namespace {

using Samples = std::vector<int32_t>;

// A project whose wave list holds the given waves, as if files had brought them.
struct TestProject
{
    Project project;
    // Each wave is owned by the project and stored at the index it carries in m_project_ix, so the
    // index is set before m_waves_num goes up. No file objects are created.
    explicit TestProject(const std::vector<Samples> &waves)
    {
        for (const Samples &samples : waves)
        {
            auto wave = std::make_unique<Wave>();
            // EXPECT is used because gtest's fatal ASSERT macros return from the function, which a
            // constructor does not allow.
            EXPECT_TRUE(wave->Data_Allocate(samples.size()));
            std::copy(samples.begin(), samples.end(), wave->m_data.get());
            wave->m_sample_rate = 48000;
            wave->m_project_ix = static_cast<int32_t>(project.m_waves_num);
            project.m_waves[project.m_waves_num++] = std::move(wave);
        }
    }
    // Adds to the selection; positions set by an earlier call stay selected.
    void Select(std::initializer_list<uint32_t> positions)
    {
        for (uint32_t i : positions)
            selection.Set(i, true);
    }
    WaveSelection selection;
};

const char *const FIRST_LINE = "Analyzing relatively to maximal possible level (0.0 dB)\n";

// The peak is unsigned because the magnitude of INT32_MIN, 2147483648, does not fit in int32_t.
// INT32_MAX therefore stays one below full scale.
TEST(LevelPeak, LargerMagnitudeWithTheMostNegativeSampleAsFullScale)
{
    const struct
    {
        int32_t min, max;
        uint32_t peak;
    } cases[] = {
        {0, 0, 0},
        {-3000, 1000, 3000},
        {-1000, 3000, 3000},
        {INT32_MIN, 0, 2147483648u},
        {INT32_MIN, INT32_MAX, 2147483648u},
        {-1, INT32_MAX, 2147483647u},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Level_Peak(c.min, c.max), c.peak) << c.min << " " << c.max;
}

TEST(LevelReport, HalfScaleWave)
{
    // 16-bit -16384 ... 16383: half scale.
    Samples half;
    for (int v = -16384; v <= 16383; v += 7)
        half.push_back(Sample_FromS16(static_cast<int16_t>(v)));
    half.push_back(Sample_FromS16(16383));
    TestProject t({half});
    t.Select({0});
    MessageCapture capture;
    // The peak comes from the negative side: 16384 * 65536 = 1073741824, which divided by
    // 2147483648 is 0.5, and 20 * log10(0.5) is -6.0206 dB.
    EXPECT_EQ(LevelReport_Text(t.project, t.selection), std::string(FIRST_LINE) +
                                               "Totally :  correlation 0.500000, -6.020600 dB\n"
                                               "00 :  correlation 0.500000, -6.020600 dB\n");
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(t.project.m_selected_level_min, -1073741824);
    EXPECT_EQ(t.project.m_selected_level_max, 1073676288);
}

TEST(LevelReport, SelectedWavesByTheirPositions)
{
    // Thirteen waves give both a one-digit and a two-digit position, so the labels 03 and 12 show
    // the place in the project, not the order within the selection.
    std::vector<Samples> waves(13, Samples{100, -100});
    waves[3] = {1000, -3000};                  // peak 3000
    waves[12] = {INT32_MIN, 5};                // full scale
    waves[5] = {INT32_MAX, INT32_MIN};         // loudest, but not selected
    TestProject t(waves);
    t.Select({3, 12});
    // Wave 3 gives 3000 / 2147483648, about 0.0000014, printed as 0.000001; the decibels come from
    // the unrounded ratio. The total follows the loudest selected wave, not an average.
    EXPECT_EQ(LevelReport_Text(t.project, t.selection), std::string(FIRST_LINE) +
                                               "Totally :  correlation 1.000000, 0.000000 dB\n"
                                               "03 :  correlation 0.000001, -117.096172 dB\n"
                                               "12 :  correlation 1.000000, 0.000000 dB\n");
    EXPECT_EQ(t.project.m_selected_level_min, INT32_MIN);
    // This is the check that exposes wave 5 if it were counted: the maximum would be INT32_MAX,
    // while the minimum would be the same either way.
    EXPECT_EQ(t.project.m_selected_level_max, 1000);
}

TEST(LevelReport, SilentWaveHasMinusInfiniteDecibels)
{
    // The second wave has no samples at all and is reported just like silence.
    TestProject t({{0, 0, 0}, {}});
    t.Select({0, 1});
    EXPECT_EQ(LevelReport_Text(t.project, t.selection), std::string(FIRST_LINE) +
                                               "Totally :  correlation 0.000000, -inf dB\n"
                                               "00 :  correlation 0.000000, -inf dB\n"
                                               "01 :  correlation 0.000000, -inf dB\n");
}

TEST(LevelReport, NothingSelectedGivesNoReportAndLeavesTheLevels)
{
    TestProject t({{5, -7}});
    // Marker values that differ from the wave's own -7 and 5, so any measurement would show.
    t.project.m_selected_level_min = -9;
    t.project.m_selected_level_max = 9;
    MessageCapture capture;
    EXPECT_EQ(LevelReport_Text(t.project, t.selection), "");
    EXPECT_EQ(capture.Entries(), (std::vector<MessageCapture::Entry>{{MessageLevel::Warning, "no waves selected"}}));
    EXPECT_EQ(t.project.m_selected_level_min, -9);
    EXPECT_EQ(t.project.m_selected_level_max, 9);
}

TEST(ProjectWavesUpdateLevels, CombinesTheSelectedWavesOnly)
{
    TestProject t({{10, -20}, {300, 5}, {-4000, -1}, {7, 7}});
    t.Select({0, 1, 3});
    // Wider than every sample, so merging into the old values instead of starting afresh would
    // leave them in place.
    t.project.m_selected_level_min = -99999;
    t.project.m_selected_level_max = 99999;
    MessageCapture capture;
    t.project.Waves_UpdateLevels(t.selection);
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(t.project.m_selected_level_min, -20);
    EXPECT_EQ(t.project.m_selected_level_max, 300);
    // The smallest sample is 5, yet the minimum is 0: a wave's range always includes zero.
    EXPECT_EQ(t.project.m_waves[1]->m_level_min, 0);
    EXPECT_EQ(t.project.m_waves[1]->m_level_max, 300);
    // The unselected wave is not measured.
    EXPECT_EQ(t.project.m_waves[2]->m_level_min, 0);

    // With an empty selection the levels of the previous measurement stay, and only a warning is
    // given.
    t.selection.Clear();
    t.project.Waves_UpdateLevels(t.selection);
    EXPECT_EQ(capture.Entries(), (std::vector<MessageCapture::Entry>{{MessageLevel::Warning, "no waves selected"}}));
    EXPECT_EQ(t.project.m_selected_level_min, -20);
    EXPECT_EQ(t.project.m_selected_level_max, 300);
}

} // namespace
