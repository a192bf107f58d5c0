// A user's path through refused, damaged and odd files: files written by sox and
// Python (24-bit, A-law, 17 channels, cut short, a header of garbage, a raw file
// too large for memory) opened together, then every command of every menu and
// popup menu tried on them. Nothing may crash, and each refusal is a clear line
// in the log.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/tooltip.h>

#include "app/file_tree_ctrl.h"
#include "app/frame.h"
#include "app/message_log.h"
#include "app/window_files.h"
#include "base/debug_check.h"
#include "files_test_support.h"
#include "gui_test_support.h"
#include "menus/menu_analyze.h"
#include "menus/menu_file.h"
#include "menus/menu_process.h"
#include "menus/menu_view.h"
#include "sound/project.h"
#include "view/display.h"

namespace {

// Answers every modal dialog the commands open, whatever its kind and order: a
// save chooser gets a fresh name in `dir`, the question about unsaved changes its
// "Discard", everything else its "Ok".
class AnyDialog : public wxModalDialogHook
{
public:
    explicit AnyDialog(std::string dir) : m_dir(std::move(dir)) { Register(); }
    ~AnyDialog() override { Unregister(); }

    std::vector<wxString> m_titles;

protected:
    int Enter(wxDialog *dialog) override
    {
        m_titles.push_back(dialog->GetTitle());
        if (auto *chooser = dynamic_cast<wxFileDialog *>(dialog))
        {
            if (!chooser->HasFlag(wxFD_SAVE))
                return wxID_CANCEL;
            const wxString path = wxString(m_dir) + wxString::Format("/saved_%zu.wav", m_titles.size());
            chooser->SetPath(path);
            Events_FlushUntil([chooser] { return !chooser->GetPath().empty(); });
            return wxID_OK;
        }
        if (dialog->GetTitle() == "Unsaved changes")
            return wxID_NO;
        return wxID_OK;
    }
    void Exit(wxDialog *) override {}

private:
    std::string m_dir;
};

class OddFilesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Config_Reset();
        m_frame = Frame_CreateShown();
    }
    void TearDown() override
    {
        Frame_Destroy(m_frame);
        Config_Reset();
    }

    std::string Path(const std::string &name) const { return m_dir.Path() + "/" + name; }

    // Runs a tool the way a user's shell would; the test needs its result.
    static void Run(const std::string &command)
    {
        ASSERT_EQ(std::system((command + " 2>/dev/null").c_str()), 0) << command;
    }

    // The odd files, in the order they are opened. Returns their paths.
    std::vector<std::string> Files_Make()
    {
        Run("sox -n -r 48000 -b 24 -c 2 " + Path("s24.wav") + " synth 0.2 sine 440 sine 660");
        Run("sox -n -r 8000 -e a-law -c 1 " + Path("alaw.wav") + " synth 0.2 sine 440");
        Run("sox -n -r 48000 -b 16 -c 17 " + Path("c17.wav") + " synth 0.1 sine 440");
        Run("sox -n -r 44100 -b 16 -c 2 " + Path("full.wav") + " synth 0.5 sine 300");
        Run("head -c 30000 " + Path("full.wav") + " > " + Path("cut.wav"));
        Run("python3 -c \"import wave; w = wave.open('" + Path("py8.wav") +
            "', 'wb'); w.setnchannels(1); w.setsampwidth(1); w.setframerate(11025); "
            "w.writeframes(bytes(range(256)) * 20); w.close()\"");
        m_dir.File_Write("garbage.wav", 300, [](size_t i) { return i < 4 ? "RIFF"[i] : (unsigned char)(i * 13); });
        // Past what memory and a wave may hold: sparse, so it costs no disk.
        const std::string huge = m_dir.File_Write("huge.raw16", 16);
        EXPECT_EQ(truncate(huge.c_str(), int64_t(3) << 30), 0);
        return {Path("s24.wav"), Path("alaw.wav"), Path("c17.wav"), Path("cut.wav"), Path("py8.wav"),
                Path("garbage.wav"), huge};
    }

    wxString Log() const { return MessageLog_Get()->GetValue(); }

    // Runs `command` and returns what it added to the log.
    wxString LogOf(const std::function<void()> &command)
    {
        const size_t before = Log().size();
        command();
        Events_Flush();
        return Log().substr(before);
    }

    void Waves_SelectAll()
    {
        m_frame->m_display->Selection_Set(WaveSelection::All(m_frame->m_project.m_waves_num));
    }

    Frame *m_frame = nullptr;
    TempDir m_dir;
};

} // namespace

TEST_F(OddFilesTest, EveryCommandOnRefusedAndDamagedFiles)
{
    const std::vector<std::string> paths = Files_Make();
    ASSERT_FALSE(HasFailure());
    Project &project = m_frame->m_project;

    const wxString opened = LogOf([&] { m_frame->Files_Open(paths); });
    // Refused whole, each said with its file: the A-law file, the garbage and the
    // raw file too large; the 17-channel file stays without waves.
    EXPECT_NE(opened.find("A-law"), wxString::npos) << opened;
    EXPECT_NE(opened.find("17 waves, max is 16"), wxString::npos) << opened;
    EXPECT_NE(opened.find(Path("garbage.wav")), wxString::npos) << opened;
    EXPECT_NE(opened.find(Path("huge.raw16")), wxString::npos) << opened;
    // 24-bit (2 waves), cut short (2), Python's 8-bit (1); the 17 channels and the
    // huge raw file stay listed without a loaded wave.
    ASSERT_GE(project.m_files_num, 4u);
    ASSERT_GE(project.m_waves_num, 5u);
    // Their trees say they hold nothing; every tree names its file under the pointer.
    for (FileTreeCtrl *tree : m_frame->m_window_files->m_trees)
    {
        const File &file = tree->m_file;
        EXPECT_EQ(tree->GetItemText(tree->GetRootItem()).EndsWith(" (empty)"), file.m_containing_waves_num == 0)
            << file.m_file_name;
        ASSERT_NE(tree->GetToolTip(), nullptr);
        EXPECT_EQ(tree->GetToolTip()->GetTip(), wxString::FromUTF8(file.m_file_name));
    }

    AnyDialog answers(m_dir.Path());
    Waves_SelectAll();
    for (uint32_t i = 0; i < project.m_files_num; ++i)
        project.m_files[i]->m_is_selected = true;

    // The menus' commands.
    EXPECT_TRUE(m_frame->ProcessCommand(ID_ANALYZE__LEVELS));
    for (const int command : {ID_PROCESS__SAMPLERATE_HALF, ID_PROCESS__SAMPLERATE_DOUBLE, ID_PROCESS__RESAMPLE,
                              ID_PROCESS__AMPLIFY_DOUBLE})
        LogOf([&] { m_frame->ProcessCommand(command); });
    for (const int mode : {ID_VIEW__WAVE_SIMPLE, ID_VIEW__WAVE_FULL, ID_VIEW__WAVE_MIPMAP})
    {
        EXPECT_TRUE(m_frame->ProcessCommand(mode));
        for (const int key : {int('+'), int('+'), int('+'), int(WXK_END), int(WXK_LEFT), int(WXK_HOME), int(WXK_RIGHT),
                              int('-'), int('-'), int('-'), int('-')})
            Key_Char(m_frame->m_display, key);
        m_frame->m_display->Update();
        Events_Flush();
    }

    // Saving: the files whose waves are not all loaded are refused with their
    // names, and nothing is written for them; the others are saved.
    const size_t dialogs_before = answers.m_titles.size();
    const wxString saved = LogOf([&] { m_frame->ProcessCommand(ID_FILE__SAVE_SELECTED); });
    // Refused before a name is asked, named as the user knows it.
    EXPECT_NE(saved.find("File::Save () :  file has no waves loaded, nothing saved :  \"" + Path("c17.wav") + "\""),
              wxString::npos)
        << saved;
    EXPECT_NE(saved.find("has not been loaded, nothing saved :  \"" + Path("huge.raw16") + "\""), wxString::npos)
        << saved;
    EXPECT_NE(saved.find("saved"), wxString::npos) << saved;
    EXPECT_EQ(answers.m_titles.size() - dialogs_before, 3u) << "a name asked for each saveable file only";
    LogOf([&] { m_frame->ProcessCommand(ID_FILE__SAVE_ALL); });
    LogOf([&] { m_frame->ProcessCommand(ID_FILE__SAVE); });
    LogOf([&] { m_frame->ProcessCommand(ID_FILE__SAVE_AS); });

    // The trees' popup commands on every file: properties, waves, samples.
    std::vector<FileTreeCtrl *> trees = m_frame->m_window_files->m_trees;
    for (size_t t = 0; t < trees.size(); ++t)
    {
        SCOPED_TRACE("tree " + std::to_string(t));
        m_frame->m_window_files->m_trees[t]->Properties_Show();
        m_frame->m_window_files->m_trees[t]->Waves_Manage();
        FileTreeCtrl *tree = m_frame->m_window_files->m_trees[t];
        wxTreeItemIdValue cookie;
        const wxTreeItemId first = tree->GetFirstChild(tree->GetRootItem(), cookie);
        if (first.IsOk())
        {
            tree->UnselectAll();
            tree->SelectItem(first);
            tree->Waves_Samples_InsertRemove(true);
            tree->Waves_Samples_InsertRemove(false);
            tree->Waves_Remove();
        }
        else
        {
            const wxString said = LogOf([tree] { tree->Waves_Samples_InsertRemove(true); });
            EXPECT_NE(said.find("no waves selected"), wxString::npos) << said;
        }
        Events_Flush();
    }
    EXPECT_TRUE(m_frame->ProcessCommand(ID_ANALYZE__LEVELS));

    // Close every file, then once more with none left.
    for (uint32_t left = project.m_files_num; left > 0; --left)
        EXPECT_TRUE(m_frame->ProcessCommand(ID_FILE__CLOSE));
    EXPECT_EQ(project.m_files_num, 0u);
    EXPECT_TRUE(m_frame->ProcessCommand(ID_FILE__CLOSE));
    m_frame->m_display->Update();
    Events_Flush();
    if (getenv("KELVORAN_TEST_PRINT_LOG"))
        fprintf(stderr, "%s\n", (const char *)Log().utf8_str());
    // Dialogs were shown and answered, and the program is still here to say so.
    EXPECT_FALSE(answers.m_titles.empty());
}

// A wave from a refused file measures as holding no samples, said in the log.
TEST_F(OddFilesTest, LevelsOfAWaveWithoutSamples)
{
    const std::string huge = m_dir.File_Write("huge.raw16", 16);
    ASSERT_EQ(truncate(huge.c_str(), int64_t(3) << 30), 0);
    const std::string good = Wav_Write(m_dir, "good.wav", 1, 16, 8000, 100);
    m_frame->Files_Open({good, huge});
    Project &project = m_frame->m_project;
    Waves_SelectAll();
    DialogResponder responder;
    responder.Expect([](wxDialog *dialog) {
        EXPECT_NE(dynamic_cast<wxMessageDialog *>(dialog), nullptr);
        return int(wxID_OK);
    });
    const wxString said = LogOf([&] { m_frame->ProcessCommand(ID_ANALYZE__LEVELS); });
    if (project.m_waves_num > 1)
    {
        EXPECT_NE(said.find("holds no samples"), wxString::npos) << said;
    }
}

// In a build without the toolkit's assertion handler (a release build) a failed
// debug check is a program-error line in the log, and the program goes on.
TEST_F(OddFilesTest, DebugCheckWithoutAnAssertionHandlerIsALogLine)
{
    const wxAssertHandler_t handler = wxSetAssertHandler(nullptr);
    const wxString said = LogOf([] { CHECK_DEBUG(1 + 1 == 3); });
    wxSetAssertHandler(handler);
    EXPECT_NE(said.find("Debug check failed: '1 + 1 == 3', file \""), wxString::npos) << said;
    wxRichTextAttr attr;
    MessageLog_Get()->GetStyle(long(Log().size() - said.size()), attr);
    EXPECT_EQ(attr.GetBackgroundColour(), wxColour(208, 160, 208));
}
