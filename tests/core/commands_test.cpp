// The one path of every change: each command says "before change" once when it
// will act, records one step, and answers what it did; refusals change nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "command/commands.h"
#include "sound/project.h"
#include "sound_test_support.h"
#include "test_support.h"

namespace {

using Status = CommandResult::Status;

// A stereo 16-bit WAVE file (waves 0 and 1) and a mono one (wave 2), 8 kHz.
class CommandsTest : public testing::Test
{
protected:
    // Each wave gets 800 samples, a tenth of a second at 8000 Hz. The mono values wrap past 65535:
    // i = 720 gives 65527 and i = 721 gives 82.
    void SetUp() override
    {
        Bytes stereo, mono;
        for (uint32_t i = 0; i < 800; ++i)
        {
            Bytes_Add16(stereo, uint16_t(i * 37 + 5));
            Bytes_Add16(stereo, uint16_t(i * 41 + 9));
            Bytes_Add16(mono, uint16_t(i * 91 + 7));
        }
        File_WriteBytes(m_dir.Join("stereo.wav"), Wav_Canonical(2, 16, 8000, stereo));
        File_WriteBytes(m_dir.Join("mono.wav"), Wav_Canonical(1, 16, 8000, mono));
        m_project.Files_Open({m_dir.Join("stereo.wav"), m_dir.Join("mono.wav")});
        // The tests address waves by index 0 to 2, so a different count stops here and the test
        // body does not run.
        ASSERT_EQ(m_project.m_waves_num, 3u);
        // Registered after the files are opened, so the count covers only what the test itself
        // does.
        m_commands.Listener_BeforeChange([this] { ++m_notices; });
    }

    DebugCheckFailsTest m_checks;
    TempDir m_dir;
    Project m_project;
    // Built from m_project, so it has to stay declared after it.
    Commands m_commands{m_project};
    int m_notices = 0;
};

// One row of the table. The command is a function of Commands, because the rows are built before a
// fixture exists to run them on.
struct CommandCase
{
    const char *name;
    std::function<CommandResult(Commands &)> run;
    Status status;
    const char *step;   // the newest step after it; "" for none
    // Compared as exact text, so a row with "" also demands that the command gave no reason.
    const char *reason; // the first problem it wrote; "" for none
};

// googletest finds this overload by argument lookup and shows the row's name in place of its raw
// bytes.
void PrintTo(const CommandCase &c, std::ostream *os)
{
    *os << c.name;
}

// Each row runs on a new fixture, so the notice count starts at 0 and no row sees another's
// changes.
class CommandsTable : public CommandsTest, public testing::WithParamInterface<CommandCase>
{
};

// What each command answers, whether it said "before change" (exactly once when
// it acted, never when it was refused before acting) and the step it left.
TEST_P(CommandsTable, AnswersAndRecords)
{
    const CommandCase &c = GetParam();
    // Taken before the command runs. It is what a refusal must leave in place and what undo must
    // bring back.
    const ProjectState before = ProjectState::Get(m_project);
    CommandResult result;
    {
        MessageCapture quiet;
        result = c.run(m_commands);
    }
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.reason, c.reason);
    // The fixture leaves no step behind, so "" here means the command recorded none.
    EXPECT_EQ(m_project.m_history.Undo_GetName(), c.step);
    if (c.status == Status::DONE)
    {
        EXPECT_EQ(m_notices, 1);
        EXPECT_NE(ProjectState::Get(m_project), before);
        // Undo is called on the history itself, not through m_commands, and one call must restore
        // the whole state, even for a command that changed several waves.
        ASSERT_TRUE(m_project.m_history.Undo());
        EXPECT_EQ(ProjectState::Get(m_project), before);
    }
    else
    {
        EXPECT_EQ(ProjectState::Get(m_project), before);
        // Refused before acting: nothing was said. A wave that refuses while
        // the command acts is found only then.
        if (c.status == Status::REFUSED && std::string(c.name) != "samples removed past the end")
        {
            // The exempt row is matched by its name, so renaming it in the table would bring it
            // under this check. NOTHING answers are not held to a count.
            EXPECT_EQ(m_notices, 0);
        }
    }
}

// At 8000 Hz this spans 800 samples, the full length of every wave in the fixture. It has static
// storage, so a captureless lambda can pass its address.
const TimeRange FIRST_TENTH{0, MOMENT_SECOND / 10};

// Indexes start at 0: wave 7 is beyond the three waves and file 2 beyond the two files.
// File_Waves_Set numbers waves across files, so {2, 0} gives the stereo file the mono wave, while
// {0, 1} is what it already holds and answers NOTHING. The crop range of ten seconds outlasts the
// tenth of a second each wave has, so there is nothing to cut away. Removing at offset 900 fails
// against 800 samples.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandsTable,
    testing::Values(
        CommandCase{"half", [](Commands &c) { return c.Samplerate_Half({0, 2}); }, Status::DONE, "Sample rate half",
                    ""},
        CommandCase{"double", [](Commands &c) { return c.Samplerate_Double({1}); }, Status::DONE,
                    "Sample rate double", ""},
        CommandCase{"resample", [](Commands &c) { return c.Resample({2}, 3, 2, true); }, Status::DONE, "Resample", ""},
        CommandCase{"amplify", [](Commands &c) { return c.Amplify({0}, 1, 2); }, Status::DONE, "Amplify double", ""},
        CommandCase{"amplify a range", [](Commands &c) { return c.Amplify({0}, 1, 2, &FIRST_TENTH, "Amplify"); },
                    Status::DONE, "Amplify", ""},
        CommandCase{"half of nothing selected", [](Commands &c) { return c.Samplerate_Half({}); }, Status::REFUSED, "",
                    "no waves selected"},
        CommandCase{"half of a wave that is not there", [](Commands &c) { return c.Samplerate_Half({7}); },
                    Status::REFUSED, "", "no waves selected"},
        CommandCase{"resample by equal sizes", [](Commands &c) { return c.Resample({0}, 2, 2, false); },
                    Status::REFUSED, "", "Wave::Process_Resample () :  output samplerate is equal to the input one; exiting"},
        CommandCase{"amplify by zero", [](Commands &c) { return c.Amplify({0}, 0, 2); }, Status::REFUSED, "",
                    "Wave::Process_Amplify () :  multiply quant is zero; exiting"},
        CommandCase{"delete", [](Commands &c) { return c.Range_Delete({1, 2}, FIRST_TENTH); }, Status::DONE, "Delete",
                    ""},
        CommandCase{"silence before the start",
                    [](Commands &c) { return c.Silence_Insert({2}, -MOMENT_SECOND, MOMENT_SECOND / 100); },
                    Status::DONE, "Insert silence", ""},
        CommandCase{"silence of no length before the start",
                    [](Commands &c) { return c.Silence_Insert({2}, INT64_MIN, 0); }, Status::REFUSED, "",
                    "Project::Silence_Insert () :  the time range is empty"},
        CommandCase{"crop holding everything", [](Commands &c) { return c.Range_Crop({2}, {0, 10 * MOMENT_SECOND}); },
                    Status::NOTHING, "",
                    "Project::Range_Crop () :  the time range holds every sample of the selected waves"},
        CommandCase{"close", [](Commands &c) { return c.File_Close(1); }, Status::DONE, "Close", ""},
        CommandCase{"close of no file", [](Commands &c) { return c.File_Close(2); }, Status::REFUSED, "", ""},
        CommandCase{"properties",
                    [](Commands &c) { return c.File_Properties_Set(0, {FILE_FORMAT__RIFF, 1, 22050, 24}); },
                    Status::DONE, "Properties", ""},
        CommandCase{"properties unchanged",
                    [](Commands &c) { return c.File_Properties_Set(1, {FILE_FORMAT__RIFF, 1, 8000, 16}); },
                    Status::NOTHING, "", ""},
        CommandCase{"waves set", [](Commands &c) { return c.File_Waves_Set(0, {2, 0}); }, Status::DONE,
                    "Manage wave(s)", ""},
        CommandCase{"waves set unchanged", [](Commands &c) { return c.File_Waves_Set(0, {0, 1}); }, Status::NOTHING,
                    "", ""},
        CommandCase{"waves removed", [](Commands &c) { return c.File_Waves_Remove(0, {1}); }, Status::DONE,
                    "Remove wave(s)", ""},
        CommandCase{"samples inserted",
                    [](Commands &c) { return c.File_Samples_InsertRemove(0, {0, 1}, true, 10, 5, true); },
                    Status::DONE, "Samples insert", ""},
        CommandCase{"samples removed past the end",
                    [](Commands &c) { return c.File_Samples_InsertRemove(1, {0}, false, 900, 5, true); },
                    Status::REFUSED, "", "Samples_Remove () :  offset 900 is higher than samples number 800"}),
    [](const testing::TestParamInfo<CommandCase> &info) {
        // googletest accepts only letters, digits and underscores here and needs unique names, so
        // "amplify by zero" becomes "amplify_by_zero". Two rows differing only in punctuation
        // would collide.
        std::string name = info.param.name;
        for (char &ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// A refusal's reason is the first problem the command wrote, also when the log
// goes on after it; undo and redo without a step say so as refusals.
TEST_F(CommandsTest, UndoAndRedoGoThroughTheSamePath)
{
    MessageCapture capture;
    EXPECT_TRUE(m_commands.Undo().IsRefused());
    EXPECT_EQ(m_notices, 0);
    ASSERT_TRUE(m_commands.Samplerate_Half({0}).IsDone());
    EXPECT_EQ(m_notices, 1);
    EXPECT_TRUE(m_commands.Undo().IsDone());
    EXPECT_EQ(m_notices, 2);
    EXPECT_TRUE(m_commands.Redo().IsDone());
    EXPECT_EQ(m_notices, 3);
    // The redo above used up the only undone step, so this one has nothing to act on and the count
    // stays at 3.
    const CommandResult redo = m_commands.Redo();
    EXPECT_TRUE(redo.IsRefused());
    EXPECT_FALSE(redo.reason.empty());
    EXPECT_EQ(m_notices, 3);
}

// A cut fills the clipboard only when it is done, and is one step.
TEST_F(CommandsTest, CutIsOneStepAndCopyNone)
{
    Clipboard clipboard;
    // Copying only reads, so it neither gives notice nor records a step. It has to come before the
    // cut, while the samples are still in the waves.
    ASSERT_TRUE(m_commands.Range_Copy({0, 2}, FIRST_TENTH, clipboard).IsDone());
    EXPECT_EQ(m_notices, 0);
    EXPECT_EQ(m_project.m_history.Undo_GetNum(), 0u);
    ASSERT_EQ(clipboard.waves.size(), 2u);
    // A second clipboard keeps the copied samples apart, to compare with what the cut collects.
    Clipboard cut;
    ASSERT_TRUE(m_commands.Range_Cut({0, 2}, FIRST_TENTH, cut).IsDone());
    EXPECT_EQ(m_notices, 1);
    EXPECT_EQ(m_project.m_history.Undo_GetNum(), 1u);
    EXPECT_EQ(m_project.m_history.Undo_GetName(), "Cut");
    EXPECT_EQ(cut.waves[0].samples, clipboard.waves[0].samples);

    MessageCapture quiet;
    // Starts with the two waves of the cut. The refused call names only one wave, so a clipboard
    // filled or cleared before the refusal would no longer hold two.
    Clipboard untouched = cut;
    EXPECT_TRUE(m_commands.Range_Cut({0}, TimeRange{}, untouched).IsRefused());
    EXPECT_EQ(untouched.waves.size(), 2u);
}

} // namespace
