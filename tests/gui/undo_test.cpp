// Undo and redo through the Edit menu, the unsaved marks of the trees, and the
// question about unsaved files on Exit, on the close box and on File > Close.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include <wx/config.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/file_tree_ctrl.h"
#include "app/frame.h"
#include "app/status_bar.h"
#include "app/window_files.h"
#include "dialog_test_support.h"
#include "dialogs/dialog_undo_memory.h"
#include "files_test_support.h"
#include "gui_test_support.h"
#include "menus/menu_edit.h"
#include "menus/menu_file.h"
#include "menus/menu_options.h"
#include "menus/menu_process.h"
#include "sound/project.h"
#include "test_support.h"
#include "view/display.h"

namespace {

using Labels = std::vector<std::string>;
constexpr int FRAMES = 2000;

std::string File_Read(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A frame on an empty configuration with two files: a mono raw file (wave 0) and a
// stereo WAVE file (waves 1 and 2); wave 0 is selected.
class UndoTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Config_Reset();
        m_frame = Frame_CreateShown();
        m_mono = m_dir.File_Write("a.raw16", FRAMES * 2, [](size_t i) { return uint8_t(i * 7 + 1); });
        m_stereo = Wav_Write(m_dir, "b.wav", 2, 16, 48000, FRAMES);
        m_frame->Files_Open({m_mono, m_stereo});
        ASSERT_EQ(Project_Get().m_files_num, 2u);
        m_frame->m_display->Wave_Select(0);
        Events_Flush();
    }
    void TearDown() override
    {
        if (m_frame)
            Frame_Destroy(m_frame);
        Config_Reset();
    }

    Project &Project_Get() { return m_frame->m_project; }
    FileTreeCtrl *Tree(size_t i) { return m_frame->m_window_files->m_trees.at(i); }
    wxMenuItem *Item(int id) { return m_frame->GetMenuBar()->FindItem(id); }
    void Command(int id) { EXPECT_TRUE(m_frame->ProcessCommand(id)); }
    // Whether the frame is still there after pending deletions ran.
    bool Frame_IsAlive(wxWindowID id)
    {
        wxTheApp->ProcessIdle();
        return wxWindow::FindWindowById(id) != nullptr;
    }
    static std::vector<int32_t> Samples_Of(const Wave &wave)
    {
        return std::vector<int32_t>(wave.m_data.get(), wave.m_data.get() + wave.m_samples_num);
    }

    // Answers the question about unsaved files with `answer`, checking that it
    // lists exactly `files` (project positions and paths) and offers Save, Discard
    // and Cancel.
    static DialogResponder::Answer Question(int answer, std::vector<std::pair<int, std::string>> files)
    {
        return [answer, files](wxDialog *dialog) -> int {
            auto *question = dynamic_cast<wxMessageDialog *>(dialog);
            EXPECT_NE(question, nullptr);
            if (!question)
                return wxID_CANCEL;
            EXPECT_EQ(question->GetTitle(), "Unsaved changes");
            wxString text = "These files have changes that are not saved:\n";
            for (const auto &file : files)
                text += wxString::Format("\nFile %d :  \"%s\"", file.first, file.second);
            EXPECT_EQ(question->GetMessage(), text);
            // With their mnemonics, as GTK writes them.
            EXPECT_EQ(question->GetYesLabel(), "_Save");
            EXPECT_EQ(question->GetNoLabel(), "_Discard");
            EXPECT_EQ(question->GetCancelLabel(), "Cancel");
            EXPECT_TRUE(question->GetMessageDialogStyle() & wxCANCEL);
            return answer;
        };
    }

    Frame *m_frame = nullptr;
    TempDir m_dir;
    std::string m_mono;
    std::string m_stereo;
};

} // namespace

// The items name the step they would take and are greyed without one; Ctrl+Y
// also redoes. Undo and redo restore the samples, the marks and the labels, and
// say what they did in the log.
TEST_F(UndoTest, EditMenuNamesTheStepAndGreysWithoutOne)
{
    wxMenuItem *undo = Item(ID_EDIT__UNDO);
    wxMenuItem *redo = Item(ID_EDIT__REDO);
    ASSERT_TRUE(undo && redo);
    EXPECT_EQ(undo->GetItemLabel(), "&Undo\tCtrl+Z");
    EXPECT_EQ(redo->GetItemLabel(), "&Redo\tCtrl+Shift+Z");
    EXPECT_FALSE(undo->IsEnabled());
    EXPECT_FALSE(redo->IsEnabled());
    std::unique_ptr<wxAcceleratorEntry> accel(redo->GetAccel());
    ASSERT_TRUE(accel);
    EXPECT_EQ(accel->GetFlags(), wxACCEL_CTRL | wxACCEL_SHIFT);
    EXPECT_EQ(accel->GetKeyCode(), 'Z');
    ASSERT_EQ(redo->GetExtraAccels().size(), 1u);
    EXPECT_EQ(redo->GetExtraAccels()[0].GetFlags(), wxACCEL_CTRL);
    EXPECT_EQ(redo->GetExtraAccels()[0].GetKeyCode(), 'Y');

    Wave &wave = *Project_Get().m_waves[0];
    const std::vector<int32_t> before = Samples_Of(wave);
    Command(ID_PROCESS__SAMPLERATE_HALF);
    const std::vector<int32_t> halved = Samples_Of(wave);
    ASSERT_EQ(halved.size(), before.size() / 2);
    EXPECT_EQ(undo->GetItemLabel(), "&Undo Sample rate half\tCtrl+Z");
    EXPECT_TRUE(undo->IsEnabled());
    EXPECT_FALSE(redo->IsEnabled());
    EXPECT_EQ(Tree_Labels(Tree(0)), (Labels{"File 0 *", "0 Wave 0"}));
    EXPECT_EQ(Tree_Labels(Tree(1)), (Labels{"File 1", "0 Wave 1", "1 Wave 2"}));

    {
        MessageCapture messages;
        Command(ID_EDIT__UNDO);
        EXPECT_EQ(messages.Entries(), (std::vector<MessageCapture::Entry>{
                                          {MessageLevel::Notify, "History::Undo () :  undone :  \"Sample rate half\""}}));
    }
    EXPECT_EQ(Samples_Of(wave), before);
    EXPECT_EQ(wave.m_sample_rate, 48000u);
    EXPECT_EQ(Project_Get().m_files[0]->m_info.sample_rate, 48000u);
    EXPECT_EQ(undo->GetItemLabel(), "&Undo\tCtrl+Z");
    EXPECT_FALSE(undo->IsEnabled());
    EXPECT_EQ(redo->GetItemLabel(), "&Redo Sample rate half\tCtrl+Shift+Z");
    EXPECT_TRUE(redo->IsEnabled());
    EXPECT_EQ(Tree_Labels(Tree(0)), (Labels{"File 0", "0 Wave 0"}));

    {
        MessageCapture messages;
        Command(ID_EDIT__REDO);
        EXPECT_EQ(messages.Entries(), (std::vector<MessageCapture::Entry>{
                                          {MessageLevel::Notify, "History::Redo () :  redone :  \"Sample rate half\""}}));
    }
    EXPECT_EQ(Samples_Of(wave), halved);
    EXPECT_EQ(undo->GetItemLabel(), "&Undo Sample rate half\tCtrl+Z");
    EXPECT_FALSE(redo->IsEnabled());
    EXPECT_EQ(Tree_Labels(Tree(0)), (Labels{"File 0 *", "0 Wave 0"}));

    // A name with an ampersand shows it as text.
    EXPECT_EQ(Menu_Edit::Label_Get(true, "Cut & paste"), "&Undo Cut && paste\tCtrl+Z");
}

// The tree's commands are steps too: undo gives back the removed waves and the
// closed file, and the trees show them again.
TEST_F(UndoTest, TreeCommandsAndCloseAreUndone)
{
    FileTreeCtrl *tree = Tree(1);
    tree->UnselectAll();
    tree->SelectItem(Tree_Find(tree, "1 Wave 2"));
    Key_Char(tree, WXK_DELETE);
    EXPECT_EQ(Tree_Labels(Tree(1)), (Labels{"File 1 *", "0 Wave 1"}));
    EXPECT_EQ(Item(ID_EDIT__UNDO)->GetItemLabel(), "&Undo Remove wave(s)\tCtrl+Z");

    // File > Close of the unchanged first file asks nothing.
    {
        DialogResponder none;
        Command(ID_FILE__CLOSE);
    }
    ASSERT_EQ(m_frame->m_window_files->m_trees.size(), 1u);
    EXPECT_EQ(Tree_Labels(Tree(0)), (Labels{"File 0 *", "0 Wave 1"}));
    EXPECT_EQ(Item(ID_EDIT__UNDO)->GetItemLabel(), "&Undo Close\tCtrl+Z");

    Command(ID_EDIT__UNDO);
    ASSERT_EQ(m_frame->m_window_files->m_trees.size(), 2u);
    EXPECT_EQ(Tree_Labels(Tree(0)), (Labels{"File 0", "0 Wave 0"}));
    EXPECT_EQ(Project_Get().m_files[0]->m_file_name, m_mono);
    Command(ID_EDIT__UNDO);
    EXPECT_EQ(Tree_Labels(Tree(1)), (Labels{"File 1", "0 Wave 1", "1 Wave 2"}));
    EXPECT_EQ(Project_Get().m_files[1]->m_info.channels_num, 2u);
    EXPECT_FALSE(Item(ID_EDIT__UNDO)->IsEnabled());
}

// After an undo the status bar reads the restored wave under the pointer.
TEST_F(UndoTest, StatusBarShowsTheRestoredWave)
{
    Display *display = m_frame->m_display;
    const wxPoint inside(display->GetClientSize().x / 2, 50);
    wxUIActionSimulator pointer;
    pointer.MouseMove(display->ClientToScreen(inside));
    ASSERT_TRUE(Events_FlushUntil([display, inside] {
        return display->ScreenToClient(wxGetMousePosition()) == inside;
    }));
    const auto status_at_pointer = [this, display, inside] {
        wxMouseEvent motion(wxEVT_MOTION);
        motion.SetPosition(inside);
        display->GetEventHandler()->ProcessEvent(motion);
        return m_frame->GetStatusBar()->GetStatusText(1);
    };
    const wxString before = status_at_pointer();
    Command(ID_PROCESS__SAMPLERATE_HALF);
    const wxString halved = status_at_pointer();
    EXPECT_NE(halved, before);
    Command(ID_EDIT__UNDO);
    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(1), before);
    Command(ID_EDIT__REDO);
    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(1), halved);
    const wxSize screen = wxGetDisplaySize();
    pointer.MouseMove(screen.x - 1, screen.y - 1);
    Events_Flush();
}

// Exit with a changed file asks once: Cancel keeps the program as it was.
TEST_F(UndoTest, ExitQuestionCancelKeepsRunning)
{
    Command(ID_PROCESS__AMPLIFY_DOUBLE);
    const wxWindowID id = m_frame->GetId();
    {
        DialogResponder responder;
        responder.Expect(Question(wxID_CANCEL, {{0, m_mono}}));
        Command(ID_FILE__EXIT);
        EXPECT_EQ(responder.Shown(), 1);
    }
    EXPECT_TRUE(Frame_IsAlive(id));
    EXPECT_TRUE(Project_Get().m_files[0]->IsChanged());
    EXPECT_TRUE(Item(ID_EDIT__UNDO)->IsEnabled());

    // The close box asks the same.
    {
        DialogResponder responder;
        responder.Expect(Question(wxID_CANCEL, {{0, m_mono}}));
        EXPECT_FALSE(m_frame->Close(false));
        EXPECT_EQ(responder.Shown(), 1);
    }
    EXPECT_TRUE(Frame_IsAlive(id));
}

// Discard exits without writing anything.
TEST_F(UndoTest, ExitQuestionDiscardExits)
{
    // Both files: the stereo file through its wave 2.
    m_frame->m_display->Wave_Select(2);
    Command(ID_PROCESS__AMPLIFY_DOUBLE);
    const std::string mono_bytes = File_Read(m_mono);
    const std::string stereo_bytes = File_Read(m_stereo);
    const wxWindowID id = m_frame->GetId();
    {
        DialogResponder responder;
        responder.Expect(Question(wxID_NO, {{0, m_mono}, {1, m_stereo}}));
        Command(ID_FILE__EXIT);
    }
    EXPECT_FALSE(Frame_IsAlive(id));
    m_frame = nullptr;
    EXPECT_EQ(File_Read(m_mono), mono_bytes);
    EXPECT_EQ(File_Read(m_stereo), stereo_bytes);
}

// Save writes every changed file where it is, then exits; a save that fails on
// the way keeps the program running.
TEST_F(UndoTest, ExitQuestionSaveWritesThenExits)
{
    Command(ID_PROCESS__AMPLIFY_DOUBLE);
    const wxWindowID id = m_frame->GetId();
    // No regular file to replace: the save is refused.
    const std::string aside = m_mono + ".aside";
    ASSERT_EQ(rename(m_mono.c_str(), aside.c_str()), 0);
    ASSERT_EQ(mkdir(m_mono.c_str(), 0755), 0);
    {
        DialogResponder responder;
        responder.Expect(Question(wxID_YES, {{0, m_mono}}));
        Command(ID_FILE__EXIT);
        EXPECT_EQ(responder.Shown(), 1);
    }
    EXPECT_TRUE(Frame_IsAlive(id));
    ASSERT_EQ(rmdir(m_mono.c_str()), 0);
    ASSERT_EQ(rename(aside.c_str(), m_mono.c_str()), 0);

    const Wave &wave = *Project_Get().m_waves[0];
    std::string expected;
    for (uint64_t i = 0; i < wave.m_samples_num; ++i)
    {
        const uint32_t stored = uint32_t(wave.m_data[i]) >> 16;
        expected += char(stored & 0xFF);
        expected += char(stored >> 8);
    }
    {
        DialogResponder responder;
        responder.Expect(Question(wxID_YES, {{0, m_mono}}));
        Command(ID_FILE__EXIT);
        EXPECT_EQ(responder.Shown(), 1);
    }
    EXPECT_FALSE(Frame_IsAlive(id));
    m_frame = nullptr;
    EXPECT_EQ(File_Read(m_mono), expected);
}

// Nothing changed, or a close that cannot be refused: no question.
TEST_F(UndoTest, NoQuestionWithoutChangesOrWhenTheCloseIsForced)
{
    {
        DialogResponder none;
        // A change undone is no change.
        Command(ID_PROCESS__AMPLIFY_DOUBLE);
        Command(ID_EDIT__UNDO);
        EXPECT_FALSE(Project_Get().m_files[0]->IsChanged());
        EXPECT_TRUE(m_frame->Close(false));
    }
    const wxWindowID id = m_frame->GetId();
    EXPECT_FALSE(Frame_IsAlive(id));

    m_frame = Frame_CreateShown();
    m_frame->Files_Open({m_mono});
    m_frame->m_display->Wave_Select(0);
    Command(ID_PROCESS__AMPLIFY_DOUBLE);
    const wxWindowID forced = m_frame->GetId();
    {
        DialogResponder none;
        EXPECT_TRUE(m_frame->Close(true));
    }
    EXPECT_FALSE(Frame_IsAlive(forced));
    m_frame = nullptr;
}

// File > Close asks about the file it closes only, and a save clears its mark.
TEST_F(UndoTest, CloseAsksAboutTheFirstFile)
{
    m_frame->m_display->Wave_Select(2);
    Command(ID_PROCESS__AMPLIFY_DOUBLE);
    {
        DialogResponder responder;
        responder.Expect(Question(wxID_CANCEL, {{0, m_mono}}));
        Command(ID_FILE__CLOSE);
    }
    EXPECT_EQ(Project_Get().m_files_num, 2u);
    {
        DialogResponder responder;
        responder.Expect(Question(wxID_NO, {{0, m_mono}}));
        Command(ID_FILE__CLOSE);
    }
    ASSERT_EQ(Project_Get().m_files_num, 1u);
    EXPECT_EQ(Tree_Labels(Tree(0)), (Labels{"File 0 *", "0 Wave 1", "1 Wave 2"}));

    // Saved: no mark, and closing it asks nothing.
    {
        DialogResponder responder;
        responder.Expect(Chooser_SaveAs(m_dir.Path(), "b2.wav"));
        Command(ID_FILE__SAVE_ALL);
    }
    EXPECT_EQ(Tree_Labels(Tree(0)), (Labels{"File 0", "0 Wave 1", "1 Wave 2"}));
    {
        DialogResponder none;
        Command(ID_FILE__CLOSE);
    }
    EXPECT_EQ(Project_Get().m_files_num, 0u);
    // The changed file that was discarded comes back by undo, still changed.
    Command(ID_EDIT__UNDO);
    Command(ID_EDIT__UNDO);
    ASSERT_EQ(Project_Get().m_files_num, 2u);
    EXPECT_EQ(Tree_Labels(Tree(0)), (Labels{"File 0 *", "0 Wave 0"}));
}

// Options > "Undo memory...": the history's budget in MB, a quarter of the
// machine's memory at first, kept under "/History" "budget_mb".
TEST_F(UndoTest, UndoMemoryOptionIsPersisted)
{
    History &history = Project_Get().m_history;
    const uint64_t default_mb = History::Budget_GetDefault() >> 20;
    EXPECT_EQ(history.Budget_Get(), default_mb << 20);
    EXPECT_EQ(wxConfigBase::Get()->ReadLong("/History/budget_mb", -1), long(default_mb));

    {
        ModalScript modal([default_mb](wxDialog *dialog) {
            auto *memory = dynamic_cast<DialogUndoMemory *>(dialog);
            ASSERT_NE(memory, nullptr);
            EXPECT_EQ(memory->GetTitle(), "Undo memory");
            EXPECT_EQ(memory->m_text_mb->GetValue(), wxString::Format("%llu", (unsigned long long)default_mb));
            AlertCount alerts;
            Text_Type(memory->m_text_mb, "12x");
            Button_Click(dialog, wxID_OK);
            EXPECT_EQ(alerts.m_played, 1);
            EXPECT_TRUE(memory->IsModal());
            Text_Type(memory->m_text_mb, "64");
            Button_Click(dialog, wxID_OK);
        });
        Command(ID_OPTIONS__UNDO_MEMORY);
        EXPECT_EQ(modal.Shown(), 1);
    }
    EXPECT_EQ(history.Budget_Get(), uint64_t(64) << 20);

    // Cancel keeps it.
    {
        ModalScript modal([](wxDialog *dialog) {
            Text_Type(static_cast<DialogUndoMemory *>(dialog)->m_text_mb, "1");
            Button_Click(dialog, wxID_CANCEL);
        });
        Command(ID_OPTIONS__UNDO_MEMORY);
    }
    EXPECT_EQ(history.Budget_Get(), uint64_t(64) << 20);

    Frame_Destroy(m_frame);
    EXPECT_EQ(wxConfigBase::Get()->ReadLong("/History/budget_mb", -1), 64);
    m_frame = Frame_CreateShown();
    EXPECT_EQ(m_frame->m_project.m_history.Budget_Get(), uint64_t(64) << 20);
}

// The keys, pressed as a user presses them, reach the items also after their
// labels changed: Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo.
TEST_F(UndoTest, KeysUndoAndRedo)
{
    const Wave &wave = *Project_Get().m_waves[0];
    Command(ID_PROCESS__SAMPLERATE_HALF);
    m_frame->Raise();
    m_frame->m_display->SetFocus();
    Events_Flush();
    wxUIActionSimulator keys;
    const auto press = [&](int key, int modifiers, uint64_t samples_expected) {
        keys.Char(key, modifiers);
        return Events_FlushUntil([&] { return wave.m_samples_num == samples_expected; });
    };
    EXPECT_TRUE(press('Z', wxMOD_CONTROL, FRAMES));
    EXPECT_TRUE(press('Y', wxMOD_CONTROL, FRAMES / 2));
    EXPECT_TRUE(press('Z', wxMOD_CONTROL, FRAMES));
    EXPECT_TRUE(press('Z', wxMOD_CONTROL | wxMOD_SHIFT, FRAMES / 2));
}
