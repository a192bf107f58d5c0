#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sound/history_action.h"
#include "sound/project.h"
#include "sound_test_support.h"
#include "test_support.h"

namespace {

using Entries = std::vector<MessageCapture::Entry>;
constexpr MessageLevel N = MessageLevel::Notify;
constexpr MessageLevel W = MessageLevel::Warning;
constexpr uint64_t MB = uint64_t(1) << 20;

void Wave_Half(void *, Wave &wave)
{
    wave.Process_Samples_Half();
}
void Wave_Double(void *, Wave &wave)
{
    wave.Process_Samples_Double();
}
void Wave_Resample(void *, Wave &wave)
{
    wave.Process_Resample(160, 147, true);
}
void Wave_Amplify(void *, Wave &wave)
{
    wave.Process_Amplify(2, 1);
}

// A project of a stereo 16-bit WAVE file (waves 0 and 1) and a mono raw file
// (wave 2), every sample different; waves 0 and 2 are selected.
class HistoryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Bytes wav;
        for (uint32_t i = 0; i < FRAMES; ++i)
            for (int c = 0; c < 2; ++c)
                Bytes_Add16(wav, uint16_t(i * 37 + uint32_t(c) * 1000 + 5));
        m_stereo = m_dir.Join("stereo.wav");
        File_WriteBytes(m_stereo, Wav_Canonical(2, 16, 44100, wav));
        Bytes raw;
        for (uint32_t i = 0; i < FRAMES; ++i)
            Bytes_Add16(raw, uint16_t(i * 91 + 7));
        m_mono = m_dir.Join("mono.raw16");
        File_WriteBytes(m_mono, raw);
        m_project.Files_Open({m_stereo, m_mono});
        ASSERT_EQ(m_project.m_files_num, 2u);
        ASSERT_EQ(m_project.m_waves_num, 3u);
    }

    ProjectState State() const { return ProjectState::Get(m_project); }

    // Every file of the project saved under a name of its own; the bytes of each, in order.
    std::vector<Bytes> Saved(const std::string &stage)
    {
        std::vector<Bytes> saved;
        for (uint32_t i = 0; i < m_project.m_files_num; ++i)
        {
            File &file = *m_project.m_files[i];
            const std::string name = file.m_file_name;
            const bool chosen = file.m_save_name_chosen;
            const uint64_t state_saved = file.m_state_id_saved;
            file.m_file_name = m_dir.Join(stage + "_" + std::to_string(i) + "." + file.FileName_GetExt());
            file.m_save_name_chosen = true;
            MessageCapture quiet;
            EXPECT_TRUE(m_project.FileSave(int32_t(i))) << stage << " " << i;
            saved.push_back(File_ReadBytes(file.m_file_name));
            file.m_file_name = name;
            file.m_save_name_chosen = chosen;
            file.m_state_id_saved = state_saved;
        }
        return saved;
    }

    void Run(const std::string &name, const std::function<void(Project &, const WaveSelection &)> &action)
    {
        HistoryAction recording(m_project.m_history, name);
        action(m_project, m_selection);
    }

    static constexpr uint32_t FRAMES = 1001;
    DebugCheckFailsTest m_checks;
    TempDir m_dir;
    std::string m_stereo;
    std::string m_mono;
    Project m_project;
    History &m_history = m_project.m_history;
    WaveSelection m_selection{0, 2};
};

struct ActionCase
{
    const char *name;
    std::function<void(Project &, const WaveSelection &)> run;
};

void PrintTo(const ActionCase &action, std::ostream *os)
{
    *os << action.name;
}

// Every command the program records, the way its menu or dialog carries it out.
const ActionCase ACTIONS[] = {
    {"Sample rate half", [](Project &p, const WaveSelection &s) { p.Waves_ForEachSelected(s, Wave_Half, nullptr); }},
    {"Sample rate double", [](Project &p, const WaveSelection &s) { p.Waves_ForEachSelected(s, Wave_Double, nullptr); }},
    {"Resample", [](Project &p, const WaveSelection &s) { p.Waves_ForEachSelected(s, Wave_Resample, nullptr); }},
    {"Amplify double", [](Project &p, const WaveSelection &s) { p.Waves_ForEachSelected(s, Wave_Amplify, nullptr); }},
    {"Samples insert",
     [](Project &p, const WaveSelection &) {
         File &file = *p.m_files[0];
         for (Wave *wave : {file.m_waves[0], file.m_waves[1]})
             wave->Samples_Insert(10, 25);
         file.Info_UpdateFromWaves();
     }},
    {"Samples remove",
     [](Project &p, const WaveSelection &) {
         File &file = *p.m_files[0];
         file.m_waves[1]->Samples_Remove(100, WAVE_SAMPLES__ALL);
         file.Info_UpdateFromWaves();
     }},
    {"Properties",
     [](Project &p, const WaveSelection &) {
         File &file = *p.m_files[0];
         file.m_info.format = FILE_FORMAT__RAW;
         file.BitsPerSample_Set(8);
         file.SampleRate_Set(22050);
     }},
    {"Manage wave(s)",
     [](Project &p, const WaveSelection &) {
         File &file = *p.m_files[1];
         while (file.m_containing_waves_num)
             file.Wave_Remove(file.m_containing_waves_num - 1);
         for (int32_t ix : {1, 2, 0})
             file.Wave_Add(file.m_containing_waves_num, p.m_waves[size_t(ix)].get());
         file.Info_UpdateFromWaves();
     }},
    {"Remove wave(s)",
     [](Project &p, const WaveSelection &) {
         File &file = *p.m_files[0];
         file.m_selected_waves = {0};
         file.SelectedWaves_Remove();
     }},
    {"Close", [](Project &p, const WaveSelection &) { p.File_Remove(0); }},
};

class HistoryActionTest : public HistoryTest, public testing::WithParamInterface<ActionCase>
{
};

// Run, undo, redo, a second run undone twice, and a new action after an undo: the
// project goes back and forth between exactly the states around each step, and
// the files save byte for byte as they did in that state.
TEST_P(HistoryActionTest, UndoAndRedoRestoreEveryState)
{
    const ActionCase &action = GetParam();
    const ProjectState before = State();
    const std::vector<Bytes> saved_before = Saved("before");

    Run(action.name, action.run);
    const ProjectState after = State();
    ASSERT_NE(after, before);
    const std::vector<Bytes> saved_after = Saved("after");
    EXPECT_TRUE(m_history.Undo_IsPossible());
    EXPECT_EQ(m_history.Undo_GetName(), action.name);
    EXPECT_FALSE(m_history.Redo_IsPossible());

    {
        MessageCapture capture;
        ASSERT_TRUE(m_history.Undo());
        EXPECT_EQ(capture.Entries(), (Entries{{N, std::string("History::Undo () :  undone :  \"") + action.name + "\""}}));
    }
    EXPECT_EQ(State(), before);
    EXPECT_EQ(Saved("undone"), saved_before);
    EXPECT_FALSE(m_history.Undo_IsPossible());
    EXPECT_EQ(m_history.Redo_GetName(), action.name);

    {
        MessageCapture capture;
        ASSERT_TRUE(m_history.Redo());
        EXPECT_EQ(capture.Entries(), (Entries{{N, std::string("History::Redo () :  redone :  \"") + action.name + "\""}}));
    }
    EXPECT_EQ(State(), after);
    EXPECT_EQ(Saved("redone"), saved_after);

    // Another step on what the first left, then both undone.
    Run("Sample rate half", ACTIONS[0].run);
    const ProjectState after_second = State();
    EXPECT_EQ(m_history.Undo_GetNum(), 2u);
    ASSERT_TRUE(m_history.Undo());
    EXPECT_EQ(State(), after);
    ASSERT_TRUE(m_history.Undo());
    EXPECT_EQ(State(), before);
    EXPECT_EQ(m_history.Redo_GetNum(), 2u);
    ASSERT_TRUE(m_history.Redo());
    ASSERT_TRUE(m_history.Redo());
    EXPECT_EQ(State(), after_second);

    // A new action after an undo: the step undone can no longer come back.
    ASSERT_TRUE(m_history.Undo());
    Run("Amplify double", [](Project &p, const WaveSelection &s) { p.Waves_ForEachSelected(s, Wave_Amplify, nullptr); });
    EXPECT_FALSE(m_history.Redo_IsPossible());
    EXPECT_EQ(m_history.Undo_GetName(), "Amplify double");
    ASSERT_TRUE(m_history.Undo());
    EXPECT_EQ(State(), after);
    ASSERT_TRUE(m_history.Undo());
    EXPECT_EQ(State(), before);
    MessageCapture capture;
    EXPECT_FALSE(m_history.Undo());
    EXPECT_EQ(capture.Entries(), (Entries{{W, "History::Undo () :  nothing to undo"}}));
}

INSTANTIATE_TEST_SUITE_P(EveryAction, HistoryActionTest, testing::ValuesIn(ACTIONS),
                         [](const testing::TestParamInfo<ActionCase> &info) {
                             std::string name;
                             for (const char *c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

// The step holds the very arrays the waves had: undo and redo hand them back
// without a copy, and amplifying keeps the old array untouched.
TEST_F(HistoryTest, StepsMoveArraysNeverCopyThem)
{
    Wave &wave = *m_project.m_waves[0];
    for (const ActionCase *action : {&ACTIONS[0], &ACTIONS[3]})
    {
        const int32_t *old_samples = wave.m_data.get();
        const std::vector<int32_t> old_values(old_samples, old_samples + wave.m_samples_num);
        Run(action->name, action->run);
        const int32_t *new_samples = wave.m_data.get();
        EXPECT_NE(new_samples, old_samples) << action->name;
        EXPECT_EQ(m_history.Bytes_Get(), 2 * old_values.size() * sizeof(int32_t)) << action->name;

        ASSERT_TRUE(m_history.Undo());
        EXPECT_EQ(wave.m_data.get(), old_samples) << action->name;
        EXPECT_EQ(std::vector<int32_t>(old_samples, old_samples + wave.m_samples_num), old_values) << action->name;
        ASSERT_TRUE(m_history.Redo());
        EXPECT_EQ(wave.m_data.get(), new_samples) << action->name;
        m_history.Clear();
    }
}

// An action that changes nothing (a dialog cancelled, a command refused) leaves
// no step and keeps the steps to redo.
TEST_F(HistoryTest, ActionWithoutChangeLeavesNoStep)
{
    Run("Sample rate half", ACTIONS[0].run);
    ASSERT_TRUE(m_history.Undo());
    {
        MessageCapture capture;
        Run("Amplify double", [](Project &p, const WaveSelection &) { p.m_waves[0]->Process_Amplify(1, 1); });
        Run("Properties", [](Project &, const WaveSelection &) {});
    }
    EXPECT_EQ(m_history.Undo_GetNum(), 0u);
    EXPECT_EQ(m_history.Redo_GetName(), "Sample rate half");
}

// Commands that run through several recorded calls make one step, named by the outermost.
TEST_F(HistoryTest, NestedActionsMakeOneStep)
{
    const ProjectState before = State();
    {
        HistoryAction outer(m_history, "Close");
        Run("Sample rate half", ACTIONS[0].run);
        Run("Close", ACTIONS[9].run);
    }
    EXPECT_EQ(m_history.Undo_GetNum(), 1u);
    EXPECT_EQ(m_history.Undo_GetName(), "Close");
    ASSERT_TRUE(m_history.Undo());
    EXPECT_EQ(State(), before);
}

// A closed file comes back where it was, also when files were opened meanwhile
// (opening is not recorded); its object is the same.
TEST_F(HistoryTest, ClosedFileComesBackAtItsPlace)
{
    File *closed = m_project.m_files[0].get();
    Run("Close", ACTIONS[9].run);
    ASSERT_EQ(m_project.m_files_num, 1u);
    EXPECT_EQ(m_project.m_files[0]->m_project_ix, 0);
    EXPECT_EQ(m_project.m_waves_num, 3u);
    ASSERT_TRUE(m_project.File_Open(m_mono));
    ASSERT_TRUE(m_history.Undo());
    ASSERT_EQ(m_project.m_files_num, 3u);
    EXPECT_EQ(m_project.m_files[0].get(), closed);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(m_project.m_files[i]->m_project_ix, int32_t(i));
    EXPECT_EQ(m_project.m_files[1]->m_file_name, m_mono);
    ASSERT_TRUE(m_history.Redo());
    ASSERT_EQ(m_project.m_files_num, 2u);
    EXPECT_EQ(m_project.m_files[0]->m_file_name, m_mono);
    EXPECT_EQ(m_project.m_files[1]->m_project_ix, 1);
}

// A wave that never got its file's samples keeps that mark with its samples: an
// insertion into it is undone back to no samples at all.
TEST_F(HistoryTest, UnloadedWaveKeepsItsMarkWithItsSamples)
{
    // Cut short after its header was read.
    const std::string cut = m_dir.Join("cut.wav");
    File_WriteBytes(cut, Wav_Canonical(1, 16, 48000, Bytes(2 * 10, 0x11)));
    File *file = nullptr;
    ASSERT_TRUE(m_project.File_Create(cut, file));
    ASSERT_EQ(truncate(cut.c_str(), 44 + 4), 0);
    {
        MessageCapture quiet;
        ASSERT_TRUE(m_project.File_CreateAndLoadWaves(file));
    }
    Wave &wave = *m_project.m_waves[3];
    ASSERT_TRUE(wave.m_is_unloaded);
    ASSERT_FALSE(wave.m_data);
    const ProjectState before = State();
    Run("Samples insert", [&wave](Project &, const WaveSelection &) { wave.Samples_Insert(WAVE_SAMPLES__ALL, 4); });
    EXPECT_EQ(wave.m_samples_num, 4u);
    EXPECT_TRUE(wave.m_is_unloaded);
    ASSERT_TRUE(m_history.Undo());
    EXPECT_EQ(State(), before);
    EXPECT_FALSE(wave.m_data);
    ASSERT_TRUE(m_history.Redo());
    EXPECT_EQ(wave.m_samples_num, 4u);
    EXPECT_TRUE(wave.m_is_unloaded);
}

// The unsaved mark follows the file's state: set by a change, cleared by a save,
// set again by undoing past the save and cleared by redoing back to it.
TEST_F(HistoryTest, ChangedMarkFollowsTheSavedState)
{
    File &stereo = *m_project.m_files[0];
    File &mono = *m_project.m_files[1];
    EXPECT_FALSE(stereo.IsChanged());
    EXPECT_FALSE(mono.IsChanged());

    // Wave 1 only: the stereo file changes, the mono one does not.
    m_selection = {1};
    Run("Amplify double", ACTIONS[3].run);
    EXPECT_TRUE(stereo.IsChanged());
    EXPECT_FALSE(mono.IsChanged());

    stereo.m_file_name = m_dir.Join("saved.wav");
    stereo.m_save_name_chosen = true;
    {
        MessageCapture quiet;
        ASSERT_TRUE(m_project.FileSave(0));
    }
    EXPECT_FALSE(stereo.IsChanged());
    ASSERT_TRUE(m_history.Undo());
    EXPECT_TRUE(stereo.IsChanged());
    ASSERT_TRUE(m_history.Redo());
    EXPECT_FALSE(stereo.IsChanged());

    // A record change marks the file; undoing it back to the saved state clears it.
    Run("Properties", ACTIONS[6].run);
    EXPECT_TRUE(stereo.IsChanged());
    ASSERT_TRUE(m_history.Undo());
    EXPECT_FALSE(stereo.IsChanged());

    // A wave of a closed file changes it too: the mark comes back with the file.
    m_selection = {0};
    Run("Close", ACTIONS[9].run);
    Run("Sample rate half", ACTIONS[0].run);
    EXPECT_TRUE(stereo.IsChanged());
    // Closing changes nothing in the file.
    ASSERT_TRUE(m_history.Undo());
    EXPECT_FALSE(stereo.IsChanged());
    ASSERT_TRUE(m_history.Undo());
    EXPECT_FALSE(stereo.IsChanged());
    EXPECT_EQ(m_project.m_files[0].get(), &stereo);
}

// A history with a budget of `mb` MB over waves big enough to weigh in it.
class HistoryBudgetTest : public testing::Test
{
protected:
    // One mono wave of `samples_num` samples per entry, each the only wave of its file.
    void Waves_Make(const std::vector<uint64_t> &sizes)
    {
        for (uint64_t size : sizes)
        {
            const std::string path = m_dir.Join("w" + std::to_string(m_project.m_files_num) + ".raw32");
            File_WriteBytes(path, Bytes(size * 4, 0x21));
            ASSERT_TRUE(m_project.File_Open(path));
        }
    }
    void Amplify(uint32_t wave_ix)
    {
        HistoryAction action(m_history, "Amplify double");
        m_project.m_waves[wave_ix]->Process_Amplify(2, 1);
    }
    static std::string Dropped(unsigned count, unsigned mb)
    {
        return "History::Steps_Drop () :  " + std::to_string(count) +
               " steps dropped, the oldest first, to stay within the undo memory of " + std::to_string(mb) + " MB";
    }

    DebugCheckFailsTest m_checks;
    TempDir m_dir;
    Project m_project;
    History &m_history = m_project.m_history;
    WaveSelection m_selection{0, 2};
};

constexpr uint64_t QUARTER_MB = MB / 4 / sizeof(int32_t); // samples in a quarter of a MB

// Steps go oldest first once their arrays pass the budget, with one notice per
// action; the newer ones stay undoable.
TEST_F(HistoryBudgetTest, OldestStepsGoPastTheBudget)
{
    m_history.Budget_Set(MB);
    Waves_Make({QUARTER_MB, QUARTER_MB, QUARTER_MB, QUARTER_MB, 2 * QUARTER_MB});
    {
        MessageCapture capture;
        for (uint32_t i = 0; i < 4; ++i)
            Amplify(i);
        EXPECT_TRUE(capture.Entries().empty());
    }
    EXPECT_EQ(m_history.Undo_GetNum(), 4u);
    EXPECT_EQ(m_history.Bytes_Get(), MB);

    MessageCapture capture;
    Amplify(4);
    EXPECT_EQ(capture.Entries(), (Entries{{N, Dropped(2, 1)}}));
    EXPECT_EQ(m_history.Undo_GetNum(), 3u);
    EXPECT_EQ(m_history.Bytes_Get(), MB);
    // What is left are the newest three: waves 4, 3 and 2 go back, 1 and 0 stay doubled.
    while (m_history.Undo_IsPossible())
        ASSERT_TRUE(m_history.Undo());
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(m_project.m_waves[i]->m_data[0], i < 2 ? 0x42424242 : 0x21212121) << i;

    // A smaller budget drops at once: the step redone (the oldest), then the redo
    // step farthest away.
    ASSERT_TRUE(m_history.Redo());
    capture.Clear();
    m_history.Budget_Set(MB / 4);
    EXPECT_EQ(capture.Entries(), (Entries{{N, Dropped(2, 0)}}));
    EXPECT_EQ(m_history.Undo_GetNum(), 0u);
    ASSERT_EQ(m_history.Redo_GetNum(), 1u);
    ASSERT_TRUE(m_history.Redo());
    EXPECT_EQ(m_project.m_waves[3]->m_data[0], 0x42424242);
    EXPECT_EQ(m_project.m_waves[4]->m_data[0], 0x21212121);
}

// An action whose old samples alone pass the budget still runs, but cannot be
// undone: a warning says so and the steps before it go too.
TEST_F(HistoryBudgetTest, ActionLargerThanTheBudgetRunsWithoutUndo)
{
    m_history.Budget_Set(MB);
    Waves_Make({QUARTER_MB, 3 * QUARTER_MB, 3 * QUARTER_MB});
    Amplify(0);
    ASSERT_EQ(m_history.Undo_GetNum(), 1u);

    MessageCapture capture;
    {
        HistoryAction action(m_history, "Sample rate half");
        m_project.m_waves[1]->Process_Samples_Half();
        m_project.m_waves[2]->Process_Samples_Half();
    }
    EXPECT_EQ(capture.Entries(),
              (Entries{{N, "1 samplerate 24000"},
                       {N, "2 samplerate 24000"},
                       {W, "History::Action_End () :  the action can't be undone, its samples need more than the undo "
                           "memory of 1 MB :  \"Sample rate half\""}}));
    EXPECT_EQ(m_project.m_waves[1]->m_samples_num, 3 * QUARTER_MB / 2);
    EXPECT_EQ(m_project.m_waves[2]->m_samples_num, 3 * QUARTER_MB / 2);
    EXPECT_FALSE(m_history.Undo_IsPossible());
    EXPECT_EQ(m_history.Bytes_Get(), 0u);
    EXPECT_TRUE(m_project.m_files[1]->IsChanged());
    EXPECT_TRUE(m_project.m_files[2]->IsChanged());

    // Amplifying in place, past the budget, changes the samples too.
    capture.Clear();
    m_history.Budget_Set(0);
    Amplify(0);
    EXPECT_EQ(m_project.m_waves[0]->m_data[0], 0x7FFFFFFF);
    EXPECT_EQ(capture.Entries().back(),
              (MessageCapture::Entry{W, "History::Action_End () :  the action can't be undone, its samples need more "
                                        "than the undo memory of 0 MB :  \"Amplify double\""}));
    EXPECT_FALSE(m_history.Undo_IsPossible());
}

// An amplification whose second array the machine refuses runs in place, as it
// did before there was undo, and tells that it cannot be undone; it never drops
// steps for room it then does not use.
using HistoryBudgetDeathTest = HistoryBudgetTest;
TEST_F(HistoryBudgetDeathTest, AmplifyWithoutRoomForASecondArrayRunsInPlace)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's allocator stops the process when the address space runs out";
#endif
    const uint64_t samples_num = 64 * MB / sizeof(int32_t);
    Waves_Make({4, samples_num});
    const auto amplify_limited = [this, samples_num] {
        std::FILE *statm = std::fopen("/proc/self/statm", "r");
        unsigned long long pages = 0;
        if (!statm || std::fscanf(statm, "%llu", &pages) != 1)
            std::exit(3);
        std::fclose(statm);
        rlimit limit;
        limit.rlim_cur = limit.rlim_max = pages * uint64_t(sysconf(_SC_PAGE_SIZE)) + 16 * MB;
        setrlimit(RLIMIT_AS, &limit);
        Amplify(0);
        const size_t steps_before = m_history.Undo_GetNum();
        MessageCapture capture;
        Amplify(1);
        for (const auto &entry : capture.Entries())
            std::fprintf(stderr, "[%d] %s\n", static_cast<int>(entry.level), entry.text.c_str());
        const Wave &wave = *m_project.m_waves[1];
        const bool doubled = wave.m_data[0] == 0x42424242 && wave.m_data[samples_num - 1] == 0x42424242;
        std::exit(doubled && steps_before == 1 && !m_history.Undo_IsPossible() ? 0 : 1);
    };
    EXPECT_EXIT(amplify_limited(), testing::ExitedWithCode(0),
                "^\\[1\\] " + Regex_Escape("History::Action_End () :  the action can't be undone") + ".*\n$");
}

// Undoing a doubling gives the step the doubled array; when that passes the
// budget, the step itself goes: it cannot be redone.
TEST_F(HistoryBudgetTest, UndoThatOutgrowsTheBudgetDropsItsRedo)
{
    m_history.Budget_Set(MB);
    Waves_Make({3 * QUARTER_MB});
    {
        MessageCapture quiet;
        HistoryAction action(m_history, "Sample rate double");
        m_project.m_waves[0]->Process_Samples_Double();
    }
    MessageCapture capture;
    ASSERT_TRUE(m_history.Undo());
    EXPECT_EQ(capture.Entries(), (Entries{{N, "History::Undo () :  undone :  \"Sample rate double\""}, {N, Dropped(1, 1)}}));
    EXPECT_EQ(m_project.m_waves[0]->m_samples_num, 3 * QUARTER_MB);
    EXPECT_FALSE(m_history.Redo_IsPossible());
    EXPECT_EQ(m_history.Bytes_Get(), 0u);
}

// The step that closed a file owns it; when that step goes, no later step may
// still reach the file (the sanitized build checks for the use after free).
TEST_F(HistoryBudgetTest, DroppedCloseTakesItsFileFromLaterSteps)
{
    m_history.Budget_Set(MB);
    Waves_Make({2 * QUARTER_MB, 2 * QUARTER_MB});
    {
        HistoryAction action(m_history, "Close");
        m_project.File_Remove(0);
    }
    Amplify(0); // the closed file's wave: the step marks the closed file
    Amplify(1);
    MessageCapture capture;
    {
        HistoryAction action(m_history, "Amplify half");
        m_project.m_waves[1]->Process_Amplify(1, 2);
    }
    EXPECT_EQ(capture.Entries(), (Entries{{N, Dropped(2, 1)}}));
    while (m_history.Undo_IsPossible())
        ASSERT_TRUE(m_history.Undo());
    EXPECT_EQ(m_project.m_files_num, 1u);
    EXPECT_EQ(m_project.m_waves[0]->m_data[0], 0x42424242);
    EXPECT_EQ(m_project.m_waves[1]->m_data[0], 0x21212121);
}

TEST(HistoryBudget, DefaultIsAQuarterOfPhysicalMemory)
{
    const uint64_t physical = uint64_t(sysconf(_SC_PHYS_PAGES)) * uint64_t(sysconf(_SC_PAGESIZE));
    EXPECT_EQ(History::Budget_GetDefault(), physical / 4);
    Project project;
    EXPECT_EQ(project.m_history.Budget_Get(), physical / 4);
}

} // namespace
