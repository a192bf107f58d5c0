// The progress the core reports while it loads, saves and processes, and what a
// stop asked for through it leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <utility>
#include <vector>

#include "base/progress.h"
#include "data/wave.h"
#include "sound/project.h"
#include "sound_test_support.h"
#include "test_support.h"

namespace {

using Entries = std::vector<MessageCapture::Entry>;
constexpr MessageLevel W = MessageLevel::Warning;

// Records every report and answers "go on" until report `stop_at` (from 1), from
// which on it answers "stop". Installed while it lives.
class ProgressRecorder : public Progress
{
public:
    explicit ProgressRecorder(size_t stop_at = SIZE_MAX) : m_stop_at(stop_at), m_previous(Progress_Set(this)) {}
    ~ProgressRecorder() override { Progress_Set(m_previous); }

    bool Report(uint64_t done, uint64_t total) override
    {
        m_reports.emplace_back(done, total);
        return m_reports.size() < m_stop_at;
    }

    // Every report of the same total, done never going back, the last one at
    // `total` when `reaches_end`.
    void Expect_Steady(uint64_t total, bool reaches_end) const
    {
        ASSERT_FALSE(m_reports.empty());
        uint64_t done = 0;
        for (const auto &[report_done, report_total] : m_reports)
        {
            EXPECT_EQ(report_total, total);
            EXPECT_GE(report_done, done);
            EXPECT_LE(report_done, total);
            done = report_done;
        }
        if (reaches_end)
        {
            EXPECT_EQ(done, total);
        }
    }

    std::vector<std::pair<uint64_t, uint64_t>> m_reports;

private:
    size_t m_stop_at;
    Progress *m_previous;
};

TEST(Progress, NoneInstalledMeansGoOn)
{
    ASSERT_EQ(Progress_Get(), nullptr);
    EXPECT_TRUE(Progress_Report(1, 2));
    {
        // A part with nothing to report to stays out of the way.
        const ProgressPart part(0, 2);
        EXPECT_EQ(Progress_Get(), nullptr);
    }
}

TEST(Progress, PartsReportAsEqualSharesOfTheWhole)
{
    ProgressRecorder outer(3);
    {
        const ProgressPart part(1, 4);
        EXPECT_EQ(Progress_Get(), &part);
        EXPECT_TRUE(Progress_Report(0, 100));
        EXPECT_TRUE(Progress_Report(50, 100));
        // The outer answer comes back through the part.
        EXPECT_FALSE(Progress_Report(100, 100));
        EXPECT_FALSE(Progress_Report(7, 0)); // nothing to do is all done
    }
    EXPECT_EQ(Progress_Get(), &outer);
    const uint64_t unit = ProgressPart::UNITS;
    const std::vector<std::pair<uint64_t, uint64_t>> expected = {
        {unit, 4 * unit}, {unit + unit / 2, 4 * unit}, {2 * unit, 4 * unit}, {2 * unit, 4 * unit}};
    EXPECT_EQ(outer.m_reports, expected);
}

class ProgressProjectTest : public testing::Test
{
protected:
    // A raw 16-bit file of `samples` samples that count up.
    std::string Raw16_Write(const std::string &name, size_t samples)
    {
        Bytes bytes(samples * 2);
        for (size_t i = 0; i < samples; ++i)
        {
            bytes[2 * i] = uint8_t(i);
            bytes[2 * i + 1] = uint8_t(i >> 8);
        }
        const std::string path = m_dir.Join(name);
        File_WriteBytes(path, bytes);
        return path;
    }

    DebugCheckFailsTest m_checks;
    TempDir m_dir;
    Project m_project;
};

// Three and a half reads' worth of samples: the load reports after every read.
constexpr size_t LOAD__SAMPLES = 7 * FILE_LOAD_BLOCK_SIZE * 8 + 5;

TEST_F(ProgressProjectTest, LoadReportsTheBytesOfItsSampleData)
{
    const std::string path = Raw16_Write("a.raw16", LOAD__SAMPLES);
    ProgressRecorder progress;
    ASSERT_TRUE(m_project.File_Open(path));
    progress.Expect_Steady(2 * LOAD__SAMPLES, true);
    EXPECT_GE(progress.m_reports.size(), 4u);
    EXPECT_EQ(m_project.m_files_num, 1u);
    EXPECT_FALSE(m_project.m_is_open_cancelled);
}

// A stop in the middle of a file leaves neither the file nor its waves, and the
// open goes no further; what was open before stays, and the next open fills the
// wave list without a gap.
TEST_F(ProgressProjectTest, StoppedLoadLeavesNoHalfFileAndEndsTheOpen)
{
    const std::string before = Raw16_Write("before.raw16", 10);
    const std::string a = Raw16_Write("a.raw16", 100);
    const std::string stopped = Raw16_Write("stopped.raw16", LOAD__SAMPLES);
    const std::string after = Raw16_Write("after.raw16", 100);
    ASSERT_TRUE(m_project.File_Open(before));

    MessageCapture messages;
    {
        // a.raw16 reports once; the second report of stopped.raw16 answers "stop".
        ProgressRecorder progress(3);
        m_project.Files_Open({a, stopped, after});
        EXPECT_EQ(progress.m_reports.size(), 3u);
    }
    EXPECT_EQ(messages.Entries(),
              (Entries{{W, "Project::File_CreateAndLoadWaves () :  cancelled, file not opened :  \"" + stopped + "\""}}));
    EXPECT_TRUE(m_project.m_is_open_cancelled);
    ASSERT_EQ(m_project.m_files_num, 2u);
    EXPECT_EQ(m_project.m_files[0]->m_file_name, before);
    EXPECT_EQ(m_project.m_files[1]->m_file_name, a);
    EXPECT_EQ(m_project.m_waves_num, 2u);
    EXPECT_EQ(m_project.m_waves[2], nullptr);

    ASSERT_TRUE(m_project.File_Open(after));
    EXPECT_FALSE(m_project.m_is_open_cancelled);
    ASSERT_EQ(m_project.m_waves_num, 3u);
    EXPECT_EQ(m_project.m_waves[2]->m_project_ix, 2);
    EXPECT_EQ(m_project.m_files[2]->m_waves[0], m_project.m_waves[2].get());
    EXPECT_EQ(m_project.m_waves[2]->m_samples_num, 100u);
}

TEST_F(ProgressProjectTest, SaveReportsFramesAndAStopKeepsTheOldFile)
{
    const std::string source = Raw16_Write("source.raw16", LOAD__SAMPLES);
    ASSERT_TRUE(m_project.File_Open(source));
    File &file = *m_project.m_files[0];
    const std::string target = m_dir.Join("target.raw16");
    const Bytes old_bytes = {1, 2, 3, 4, 5};
    File_WriteBytes(target, old_bytes);
    file.m_file_name = target;
    file.m_save_name_chosen = true;

    {
        MessageCapture messages;
        ProgressRecorder progress(2);
        EXPECT_FALSE(m_project.FileSave(0));
        EXPECT_EQ(progress.m_reports.size(), 2u);
        progress.Expect_Steady(LOAD__SAMPLES, false);
        EXPECT_EQ(messages.Entries(), (Entries{{W, "File::Save () :  cancelled, nothing saved :  \"" + target + "\""}}));
    }
    // The old file byte for byte, and no temporary file beside it.
    EXPECT_EQ(File_ReadBytes(target), old_bytes);
    std::vector<std::string> names = m_dir.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"source.raw16", "target.raw16"}));

    ProgressRecorder progress;
    EXPECT_TRUE(m_project.FileSave(0));
    progress.Expect_Steady(LOAD__SAMPLES, true);
    EXPECT_EQ(File_ReadBytes(target), File_ReadBytes(source));
}

// Processing reports but never stops: a progress answering "stop" from its first
// report on changes nothing in the result.
struct ProcessCase
{
    const char *name;
    std::function<void(Wave &)> run;
};

void PrintTo(const ProcessCase &c, std::ostream *os)
{
    *os << c.name;
}

class ProgressProcess : public testing::TestWithParam<ProcessCase>
{
};

TEST_P(ProgressProcess, ReportsAndIgnoresAStop)
{
    // Enough samples for three report steps, also once halved.
    std::vector<int32_t> samples(6 * PROGRESS__STEP + 1234);
    uint32_t x = 12345;
    for (int32_t &s : samples)
    {
        x = x * 1103515245u + 12345u;
        s = int32_t(x);
    }
    SampleWave plain(samples, 48000);
    SampleWave watched(samples, 48000);
    GetParam().run(plain.wave);
    {
        ProgressRecorder progress(1);
        GetParam().run(watched.wave);
        ASSERT_GE(progress.m_reports.size(), 3u);
        uint64_t done = 0;
        for (const auto &[report_done, report_total] : progress.m_reports)
        {
            EXPECT_GE(report_done, done);
            EXPECT_LT(report_done, report_total);
            done = report_done;
        }
    }
    EXPECT_EQ(watched.Get(), plain.Get());
    EXPECT_EQ(watched.wave.m_sample_rate, plain.wave.m_sample_rate);
}

INSTANTIATE_TEST_SUITE_P(Operations, ProgressProcess,
                         testing::Values(ProcessCase{"Half", [](Wave &w) { w.Process_Samples_Half(); }},
                                         ProcessCase{"Double", [](Wave &w) { w.Process_Samples_Double(); }},
                                         ProcessCase{"Amplify", [](Wave &w) { w.Process_Amplify(3, 2); }},
                                         ProcessCase{"AmplifyWhole", [](Wave &w) { w.Process_Amplify(2, 1); }},
                                         ProcessCase{"AmplifyHalf", [](Wave &w) { w.Process_Amplify(1, 4); }},
                                         ProcessCase{"ResampleUp", [](Wave &w) { w.Process_Resample(3, 2, true); }},
                                         ProcessCase{"ResampleDown", [](Wave &w) { w.Process_Resample(2, 3, true); }}),
                         [](const testing::TestParamInfo<ProcessCase> &info) { return info.param.name; });

// The selected waves are equal parts of one command's progress.
TEST_F(ProgressProjectTest, ForEachSelectedReportsTheWavesAsParts)
{
    m_project.Files_Open({Raw16_Write("a.raw16", 2 * PROGRESS__STEP), Raw16_Write("b.raw16", 10),
                          Raw16_Write("c.raw16", 2 * PROGRESS__STEP)});
    ASSERT_EQ(m_project.m_waves_num, 3u);
    MessageCapture messages;
    ProgressRecorder progress;
    m_project.Waves_ForEachSelected({0, 2}, [](void *, Wave &wave) { wave.Process_Amplify(2, 1); }, nullptr);
    progress.Expect_Steady(2 * ProgressPart::UNITS, false);
    // Both halves of the whole are seen.
    EXPECT_LT(progress.m_reports.front().first, ProgressPart::UNITS);
    EXPECT_GE(progress.m_reports.back().first, ProgressPart::UNITS);
}

} // namespace
