/*
 * Checks the menus of a real main frame from their texts, ids and accelerators to what the
 * commands do to the project, the files on disk, the configuration and the help window. A test
 * sends a command id through ProcessCommand, or a real key, and then reads the resulting state.
 * Modal dialogs are answered by a DialogResponder, whose answers must be queued before the command
 * is sent; with an empty queue, any dialog fails the test. Cases that end the process with an
 * error run in a forked child, whose exit status and output are compared.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "app/frame.h"
#include "app/message_log.h"
#include "command/commands.h"
#include "files_test_support.h"
#include "gui/help.h"
#include "gui_test_support.h"
#include "menus/menu_process.h"
#include "test_support.h"
#include "view/display.h"

namespace {

// Gives each test a frame on an emptied configuration. A test that destroys the frame itself must
// leave m_frame null or pointing to a new frame before it ends, because TearDown destroys whatever
// it finds there.
class MenusTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Config_Reset();
        m_frame = Frame_CreateShown();
    }
    void TearDown() override
    {
        if (m_frame)
            Frame_Destroy(m_frame);
        // Comes after the frame is gone, because a closing frame writes its settings, such as the
        // wave view mode, and they would otherwise reach the next test.
        Config_Reset();
    }

    Frame *m_frame = nullptr;
};

struct Item
{
    int id; // wxID_ANY for a submenu item, wxID_SEPARATOR for a separator
    const char *label;
    const char *help;
};

// Compares a menu with the expected items position by position. The count is checked first and
// fatally, since items are then fetched by index, but that ends only this function and the calling
// test goes on to the next menu.
void Menu_Expect(wxMenu *menu, const std::vector<Item> &items, const char *title)
{
    SCOPED_TRACE(title);
    ASSERT_EQ(menu->GetMenuItemCount(), items.size());
    for (size_t i = 0; i < items.size(); ++i)
    {
        const wxMenuItem *item = menu->FindItemByPosition(i);
        if (items[i].id == wxID_SEPARATOR)
        {
            EXPECT_TRUE(item->IsSeparator()) << i;
            continue;
        }
        // The id of a submenu item is not fixed by the table, so only its label and help text are
        // compared.
        if (items[i].id != wxID_ANY)
        {
            EXPECT_EQ(item->GetId(), items[i].id) << i;
        }
        EXPECT_EQ(item->GetItemLabel(), wxString(items[i].label)) << i;
        EXPECT_EQ(item->GetHelp(), wxString(items[i].help)) << i;
    }
}

// Reads the whole file as raw bytes, with no newline translation; a file that cannot be opened
// reads as an empty string.
std::string File_Read(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// In a wildcard each description is followed by its pattern after a bar. The description lists all
// raw kinds while the pattern offers only the 16-bit one, matching the files that are saved.
const char *const RAW16_WILDCARD = "Raw files (*.raw8; *.raw16; *.raw24; *.raw32)|*.raw16|All files (*.*)|*.*";

} // namespace

TEST_F(MenusTest, MenuBarTitlesItemsAndHelpStrings)
{
    wxMenuBar *bar = m_frame->GetMenuBar();
    ASSERT_EQ(bar, m_frame->m_menu_bar);
    const char *const titles[] = {"&File", "&Edit", "&View", "&Analyze", "&Process", "&Play", "&Options", "&Help"};
    ASSERT_EQ(bar->GetMenuCount(), std::size(titles));
    for (size_t i = 0; i < std::size(titles); ++i)
        EXPECT_EQ(bar->GetMenuLabel(i), titles[i]);
    EXPECT_EQ(bar->GetMenu(2), &m_frame->m_menu_view);
    EXPECT_EQ(bar->GetMenu(7), &m_frame->m_menu_help);
    EXPECT_EQ(bar->GetMenu(4), m_frame->m_menu_process.m_menu);

    // The ids are written as numbers, so a renumbered ID_ constant fails here. The text after a
    // tab is the accelerator, which GetItemLabel returns as part of the label.
    Menu_Expect(bar->GetMenu(0),
                {{6003, "&New wave", "Additively create new wave"},
                 {6004, "&Open or/and Add", "Additively open file"},
                 {6300, "Recent files", "Open a recently used file"},
                 {6301, "Save\tCtrl+S", "Save changed files where they are"},
                 {6302, "Save as...\tCtrl+Shift+S", "Save a file under a new name"},
                 {6005, "&Save selected files", "Save selected files of project"},
                 {6006, "&Save all files", "Save all files of project"},
                 {6007, "&Close", "Close current wave"},
                 {wxID_SEPARATOR, "", ""},
                 {6008, "E&xit\tAlt-X", "Exit the program"}},
                "File");
    Menu_Expect(bar->GetMenu(1),
                {{6100, "&Undo\tCtrl+Z", "Undo the last change"},
                 {6101, "&Redo\tCtrl+Shift+Z", "Redo the last undone change"},
                 {wxID_SEPARATOR, "", ""},
                 {6110, "Cu&t\tCtrl+X", "Move the time range to the clipboard"},
                 {6111, "&Copy\tCtrl+C", "Copy the time range to the clipboard"},
                 {6112, "&Paste\tCtrl+V", "Insert the clipboard at the cursor"},
                 {6113, "&Delete\tDel", "Remove the time range"},
                 {6114, "C&rop to range", "Keep only the time range"},
                 {6115, "&Insert silence", "Insert silence at the cursor"},
                 {wxID_SEPARATOR, "", ""},
                 {6116, "Select &all\tCtrl+A", "Select the whole time"},
                 {6117, "Select &none\tCtrl+Shift+A", "Clear the time range"}},
                "Edit");
    Menu_Expect(bar->GetMenu(2),
                {{wxID_ANY, "Wave", "View of a wave"},
                 {wxID_SEPARATOR, "", ""},
                 {6400, "Zoom to &fit\tCtrl+F", "Fit the longest wave to the window"},
                 {6401, "Zoom to &range\tCtrl+E", "Fit the time range to the window"},
                 {6403, "Zoom &in\tCtrl+=", "Show half the time, around the cursor"},
                 {6404, "Zoom &out\tCtrl+-", "Show twice the time, around the cursor"},
                 {wxID_SEPARATOR, "", ""},
                 {6402, "Amplitude in &dB", "Amplitude scales in dB of full scale"}},
                "View");
    Menu_Expect(m_frame->m_menu_view.m_menu_wave,
                {{6009, "Simple (fast)", "fast method"},
                 {6010, "Mipmap (optimized)", "optimal method"},
                 {6011, "Full processing (slow)", "slow method"}},
                "View > Wave");
    // The table above was checked through the frame's own pointer; this makes sure that the same
    // menu really hangs in the menu bar.
    EXPECT_EQ(bar->GetMenu(2)->FindItemByPosition(0)->GetSubMenu(), m_frame->m_menu_view.m_menu_wave);
    for (int id = 6009; id <= 6011; ++id)
        EXPECT_TRUE(bar->FindItem(id)->IsCheckable());
    Menu_Expect(bar->GetMenu(3), {{6012, "&Levels", "Analyze selected waves' max-min amplitude levels"}}, "Analyze");
    Menu_Expect(bar->GetMenu(4),
                {{6014, "Sample rate &half", "Make half sample rate"},
                 {6015, "Sample rate double", "Make double sample rate"},
                 {6016, "Resample", "Remake to another sample rate"},
                 {6018, "Amplify double", "Make two times higher volume"}},
                "Process");
    Menu_Expect(bar->GetMenu(5),
                {{6200, "&Play from cursor\tSpace", "Play waves from the cursor; again to stop"},
                 {6201, "&Stop\tEsc", "Stop playing"},
                 {6202, "Play s&election", "Play the time range"},
                 {wxID_SEPARATOR, "", ""},
                 {6203, "&Follow the play position", "Scroll the view along with the play position"}},
                "Play");
    Menu_Expect(bar->GetMenu(6),
                {{6102, "Undo &memory...", "Memory the undo steps may hold"},
                 {6204, "&Playback...", "Output device and play position"},
                 {wxID_SEPARATOR, "", ""},
                 {6019, "&Delete", "Delete configuration"}},
                "Options");
    Menu_Expect(bar->GetMenu(7),
                {{6020, "Kelvoran Help\tF1", "Start helper"},
                 {wxID_SEPARATOR, "", ""},
                 {6021, "&About", "About this tool"}},
                "Help");

    // GetAccel hands out a new object that the caller must delete, hence the unique_ptr here and
    // below.
    std::unique_ptr<wxAcceleratorEntry> exit(bar->FindItem(6008)->GetAccel());
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->GetFlags(), wxACCEL_ALT);
    // The label says "Alt-X" with a dash where other items use a plus, so this also shows that the
    // toolkit reads it as a modifier and a key.
    EXPECT_EQ(exit->GetKeyCode(), 'X');
    std::unique_ptr<wxAcceleratorEntry> help(bar->FindItem(6020)->GetAccel());
    ASSERT_TRUE(help);
    EXPECT_EQ(help->GetFlags(), wxACCEL_NORMAL);
    EXPECT_EQ(help->GetKeyCode(), WXK_F1);

    // "&New wave" is there, greyed, and does nothing.
    EXPECT_FALSE(bar->IsEnabled(6003));
    DialogResponder none;
    m_frame->ProcessCommand(ID_FILE__NEW_WAVE);
    EXPECT_EQ(m_frame->m_project.m_files_num, 0u);
}

TEST_F(MenusTest, ViewCheckMarksFollowTheDisplaysMode)
{
    Menu_View &view = m_frame->m_menu_view;
    // Reads the three marks afresh at each call, in the order simple, mipmap, full, so every
    // comparison also shows that exactly one item is checked.
    const auto checked = [&view] {
        return std::vector<bool>{view.m_item_simple->IsChecked(), view.m_item_mipmap->IsChecked(),
                                 view.m_item_full->IsChecked()};
    };
    // With nothing stored in the configuration the display starts in mipmap mode.
    EXPECT_EQ(checked(), (std::vector<bool>{false, true, false}));

    struct Case
    {
        int id;
        WaveViewMode mode;
        std::vector<bool> checked;
    };
    // The last case leaves the full mode active. That differs from the mipmap default, so the 3
    // read from the configuration at the end cannot be a default value.
    const Case cases[] = {
        {ID_VIEW__WAVE_FULL, WAVE_VIEW_MODE__FULL, {false, false, true}},
        {ID_VIEW__WAVE_FULL, WAVE_VIEW_MODE__FULL, {false, false, true}}, // the checked one stays checked
        {ID_VIEW__WAVE_SIMPLE, WAVE_VIEW_MODE__SIMPLE, {true, false, false}},
        {ID_VIEW__WAVE_MIPMAP, WAVE_VIEW_MODE__MIPMAP, {false, true, false}},
        {ID_VIEW__WAVE_FULL, WAVE_VIEW_MODE__FULL, {false, false, true}},
    };
    for (const Case &c : cases)
    {
        EXPECT_TRUE(m_frame->ProcessCommand(c.id));
        EXPECT_EQ(m_frame->m_display->m_wave_view_mode, c.mode) << c.id;
        EXPECT_EQ(checked(), c.checked) << c.id;
    }
    // The mode is written when the frame closes, so the frame has to go before the configuration
    // is read.
    Frame_Destroy(m_frame);
    m_frame = nullptr;
    EXPECT_EQ(wxConfigBase::Get()->ReadLong("/Display/wave_view", 0), 3);
}

TEST_F(MenusTest, ViewMenuChecksItsOwnUse)
{
    Menu_View &view = m_frame->m_menu_view;
    Display *display = m_frame->m_display;
    // The frame has already given the menu its display, so a second call breaks the one-time rule.
    // The check ends the process with status 1, which is why it runs in a child.
    const ChildResult twice = Child_Run([&view, display] { view.Display_Set(display); });
    EXPECT_EQ(twice.exit_status, 1);
    // Searching backwards from position 0 can match only at the very start, so this compares a
    // prefix; the file name that follows in the message is left open.
    EXPECT_EQ(twice.output.rfind("Assertion failed: '! m_display', file \"", 0), 0u) << twice.output;

    const ChildResult unknown = Child_Run([&view, display] {
        // The fork gave the child its own copy of memory, so the parent's display keeps its valid
        // mode.
        display->m_wave_view_mode = 0;
        view.SetCheckboxes_WaveView();
    });
    EXPECT_EQ(unknown.exit_status, 1);
    EXPECT_EQ(unknown.output, "Menu_View::SetCheckboxes_WaveView () :  wave view mode 0 is unknown");
}

// A stored mode outside 1 to 3 must not keep the program from starting: the
// display falls back to mipmap, says so, and the View menu checks it.
TEST_F(MenusTest, UnknownStoredWaveViewFallsBackToMipmap)
{
    // The frame from SetUp must close before a value is stored, because closing writes its own
    // mode and would replace that value.
    Frame_Destroy(m_frame);
    for (const long stored : {0L, 7L, -1L})
    {
        wxConfigBase::Get()->Write("/Display/wave_view", stored);
        m_frame = Frame_CreateShown();
        EXPECT_EQ(m_frame->m_display->m_wave_view_mode, WAVE_VIEW_MODE__MIPMAP);
        EXPECT_TRUE(m_frame->m_menu_view.IsChecked(ID_VIEW__WAVE_MIPMAP));
        // Said in the frame's own log, which takes the messages while it is built.
        EXPECT_EQ(MessageLog_Get()->GetValue(), "Display::Config_Load () :  stored wave view mode " +
                                                    std::to_string(stored) + " is unknown; using 2\n");
        Frame_Destroy(m_frame);
        // Closing stores the fallback mode, so the unknown value is gone from the configuration
        // after one start.
        EXPECT_EQ(wxConfigBase::Get()->ReadLong("/Display/wave_view", 0), 2);
    }
    // The loop ends with its frame destroyed, so a new one is made for TearDown to destroy.
    m_frame = Frame_CreateShown();
}

// Open adds the chosen files in order, remembers the folder, fits the display once
// and gives it the focus once; a cancelled chooser changes nothing.
TEST_F(MenusTest, OpenAddsTheChosenFiles)
{
    TempDir dir;
    dir.File_Write("a.raw16", 100);
    dir.File_Write("b.raw8", 30);
    // Lies beside the other files but is never chosen, so it must not be among the project's files
    // afterwards.
    dir.File_Write("notes.txt", 10);
    {
        DialogResponder responder;
        responder.Expect([&dir](wxDialog *dialog) -> int {
            auto *chooser = dynamic_cast<wxFileDialog *>(dialog);
            EXPECT_NE(chooser, nullptr);
            if (!chooser)
                return wxID_CANCEL;
            EXPECT_EQ(chooser->GetMessage(), "Open and/or add files");
            EXPECT_EQ(chooser->GetName(), "filedlg");
            EXPECT_TRUE(chooser->HasFlag(wxFD_MULTIPLE));
            // The first entry joins the patterns of all the formats, so filter index 0, checked
            // below, shows every supported file at once.
            EXPECT_EQ(chooser->GetWildcard(),
                      "Microsoft PCM files (*.wav); AIFF files (*.aif; *.aiff; *.aifc); "
                      "Raw files (*.raw8; *.raw16; *.raw24; *.raw32)|"
                      "*.wav;*.aif;*.aiff;*.aifc;*.raw8;*.raw16;*.raw24;*.raw32|"
                      "Microsoft PCM files (*.wav)|*.wav|"
                      "AIFF files (*.aif; *.aiff; *.aifc)|*.aif;*.aiff;*.aifc|"
                      "Raw files (*.raw8; *.raw16; *.raw24; *.raw32)|*.raw8;*.raw16;*.raw24;*.raw32|"
                      "All files (*.*)|*.*");
            EXPECT_EQ(chooser->GetFilterIndex(), 0);
            // Once the chooser's settings are checked, the shared answer sets the path, waits
            // until the chooser has taken it, and returns OK.
            return Chooser_Pick(dir.Path(), "a.raw16")(dialog);
        });
        EXPECT_TRUE(m_frame->ProcessCommand(ID_FILE__OPEN_ADD));
        // The second file is opened by a command of its own; that it ends up behind the first
        // shows that opening adds to the project instead of replacing it.
        responder.Expect(Chooser_Pick(dir.Path(), "b.raw8"));
        EXPECT_TRUE(m_frame->ProcessCommand(ID_FILE__OPEN_ADD));
    }
    Project &project = m_frame->m_project;
    ASSERT_EQ(project.m_files_num, 2u);
    EXPECT_EQ(project.m_files[0]->m_file_name, dir.Path() + "/a.raw16");
    EXPECT_EQ(project.m_files[1]->m_file_name, dir.Path() + "/b.raw8");
    EXPECT_EQ(project.m_waves_num, 2u);
    EXPECT_EQ(m_frame->m_menu_file.m_dir_open, wxString(dir.Path()));
    EXPECT_TRUE(m_frame->m_display_focused);

    // The next chooser starts where the last one ended; Cancel changes nothing.
    {
        DialogResponder responder;
        responder.Expect([&dir](wxDialog *dialog) -> int {
            auto *chooser = dynamic_cast<wxFileDialog *>(dialog);
            EXPECT_EQ(chooser->GetDirectory(), wxString(dir.Path()));
            return int(wxID_CANCEL);
        });
        EXPECT_TRUE(m_frame->ProcessCommand(ID_FILE__OPEN_ADD));
    }
    EXPECT_EQ(project.m_files_num, 2u);

    // The folder survives a restart.
    Frame_Destroy(m_frame);
    m_frame = Frame_CreateShown();
    EXPECT_EQ(m_frame->m_menu_file.m_dir_open, wxString(dir.Path()));
}

TEST_F(MenusTest, OpenCancelledOnAnEmptyProjectStillFocusesTheDisplay)
{
    DialogResponder responder;
    responder.Expect(Chooser_Cancel());
    EXPECT_TRUE(m_frame->ProcessCommand(ID_FILE__OPEN_ADD));
    EXPECT_EQ(m_frame->m_project.m_files_num, 0u);
    // The focus moves to the display even though no file was opened, while the remembered folder
    // stays empty because nothing was chosen.
    EXPECT_TRUE(m_frame->m_display_focused);
    EXPECT_EQ(m_frame->m_menu_file.m_dir_open, "");
}

TEST_F(MenusTest, SavingWithNothingToSaveWarnsWithoutAChooser)
{
    TempDir dir;
    DialogResponder none;
    {
        // Without files the save commands are greyed, and do nothing.
        MessageCapture messages;
        EXPECT_FALSE(m_frame->GetMenuBar()->IsEnabled(ID_FILE__SAVE_ALL));
        m_frame->ProcessCommand(ID_FILE__SAVE_ALL);
        EXPECT_EQ(messages.Entries(), (std::vector<MessageCapture::Entry>{}));
    }
    m_frame->m_project.Files_Open({dir.File_Write("a.raw16", 20)});
    m_frame->Project_Show();
    {
        MessageCapture messages;
        // A file is open now but not marked, so the command is enabled and warns, where before it
        // was greyed and silent.
        m_frame->ProcessCommand(ID_FILE__SAVE_SELECTED);
        EXPECT_EQ(messages.Entries(),
                  (std::vector<MessageCapture::Entry>{{MessageLevel::Warning, "saving :  no files selected"}}));
    }
    EXPECT_EQ(none.Shown(), 0);
}

// Each unsaved file asks for its name once, in project order, offering its own
// format; a cancelled name skips that file only; a chosen name is used again
// without a chooser.
TEST_F(MenusTest, SaveAsksOncePerFileAndReusesTheChosenName)
{
    TempDir in;
    TempDir out;
    const std::string content_a(64, 'a');
    const std::string a = in.File_Write("a.raw16", 64, [](size_t) { return 'a'; });
    // Bytes 0, 3, 6 up to 93 differ from the run of 'a' in the other file, so a mix-up of the two
    // would show when the saved copy is compared.
    const std::string b = in.File_Write("b.raw16", 32, [](size_t i) { return (unsigned char)(i * 3); });
    Project &project = m_frame->m_project;
    project.Files_Open({a, b});
    m_frame->Project_Show();
    ASSERT_EQ(project.m_files_num, 2u);

    {
        DialogResponder responder;
        // The first answer goes to a.raw16 and the second to b.raw16, because files are asked
        // about in project order.
        responder.Expect([](wxDialog *dialog) -> int {
            auto *chooser = dynamic_cast<wxFileDialog *>(dialog);
            EXPECT_EQ(chooser->GetWildcard(), RAW16_WILDCARD);
            return wxID_CANCEL;
        });
        responder.Expect(Chooser_SaveAs(out.Path(), "second.raw16", RAW16_WILDCARD));
        MessageCapture messages;
        m_frame->ProcessCommand(ID_FILE__SAVE_ALL);
        // A single message is expected: the cancelled file reports nothing, and it does not stop
        // the file after it from being saved.
        EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"file \"" + out.Path() + "/second.raw16\" saved"}));
    }
    EXPECT_FALSE(project.m_files[0]->m_save_name_chosen);
    EXPECT_EQ(project.m_files[0]->m_file_name, a);
    EXPECT_TRUE(project.m_files[1]->m_save_name_chosen);
    EXPECT_EQ(project.m_files[1]->m_file_name, out.Path() + "/second.raw16");
    EXPECT_EQ(File_Read(out.Path() + "/second.raw16"), File_Read(b));
    EXPECT_EQ(m_frame->m_menu_file.m_dir_save, wxString(out.Path()));

    // Marked file with a name: written at once, no chooser.
    std::remove((out.Path() + "/second.raw16").c_str());
    project.m_files[1]->m_is_selected = true;
    {
        DialogResponder none;
        m_frame->ProcessCommand(ID_FILE__SAVE_SELECTED);
        EXPECT_EQ(none.Shown(), 0);
    }
    EXPECT_EQ(File_Read(out.Path() + "/second.raw16"), File_Read(b));

    // The save chooser starts in the file's own folder, its name filled in.
    project.m_files[0]->m_is_selected = true;
    project.m_files[1]->m_is_selected = false;
    {
        DialogResponder responder;
        responder.Expect([&in](wxDialog *dialog) -> int {
            auto *chooser = dynamic_cast<wxFileDialog *>(dialog);
            EXPECT_EQ(chooser->GetDirectory(), wxString(in.Path()));
            EXPECT_EQ(chooser->GetFilename(), "a.raw16");
            return wxID_CANCEL;
        });
        m_frame->ProcessCommand(ID_FILE__SAVE_SELECTED);
    }
}

namespace {

// Answers the question about replacing a file, checking it names `name`.
DialogResponder::Answer Replace_Answer(const std::string &name, int answer)
{
    // The name is looked for together with its quotation marks, so a longer name that merely
    // contains it, or a full path ending in it, does not match.
    return [name, answer](wxDialog *dialog) -> int {
        EXPECT_NE(dynamic_cast<wxMessageDialog *>(dialog), nullptr);
        EXPECT_EQ(dialog->GetTitle(), "Replace file");
        EXPECT_NE(dynamic_cast<wxMessageDialog *>(dialog)->GetMessage().find("\"" + name + "\""), wxString::npos);
        return answer;
    };
}

} // namespace

// Save as starts at the file's own name and folder, asks before it replaces
// another file ("No" goes back to the chooser and leaves that file as it was),
// and a file written under a new name keeps that name.
TEST_F(MenusTest, SaveAsAsksBeforeReplacingAnotherFile)
{
    TempDir dir;
    const std::string a = Wav_Write(dir, "a.wav", 2, 16, 8000, 100);
    // The content is not a valid WAV file. It only has to be recognisable, so that the test can
    // tell an untouched file from a replaced one.
    const std::string b = dir.File_Write("b.wav", 50, [](size_t i) { return (unsigned char)(i + 7); });
    const std::string b_before = File_Read(b);
    Project &project = m_frame->m_project;
    m_frame->Files_Open({a});
    ASSERT_EQ(project.m_files_num, 1u);

    {
        // One command runs through three dialogs here: the chooser, the question, and the chooser
        // again after "No". All three answers must be queued before it starts.
        DialogResponder responder;
        responder.Expect([&dir](wxDialog *dialog) -> int {
            auto *chooser = dynamic_cast<wxFileDialog *>(dialog);
            EXPECT_EQ(chooser->GetDirectory(), wxString(dir.Path()));
            EXPECT_EQ(chooser->GetFilename(), "a.wav");
            return Chooser_SaveAs(dir.Path(), "b.wav", "Microsoft PCM files (*.wav)|*.wav|All files (*.*)|*.*")(dialog);
        });
        responder.Expect(Replace_Answer("b.wav", wxID_NO));
        // Back in the chooser, at the name given.
        responder.Expect([](wxDialog *dialog) -> int {
            EXPECT_EQ(dynamic_cast<wxFileDialog *>(dialog)->GetFilename(), "b.wav");
            return wxID_CANCEL;
        });
        m_frame->ProcessCommand(ID_FILE__SAVE_AS);
    }
    EXPECT_EQ(File_Read(b), b_before);
    EXPECT_EQ(project.m_files[0]->m_file_name, a);

    // A name typed without its extension is the same file once it gets one.
    {
        DialogResponder responder;
        // No wildcard is passed, so this answer does not check it. The typed "b" must become
        // "b.wav" before the test for an existing file, or the question would not come.
        responder.Expect(Chooser_SaveAs(dir.Path(), "b"));
        responder.Expect(Replace_Answer("b.wav", wxID_YES));
        MessageCapture messages;
        m_frame->ProcessCommand(ID_FILE__SAVE_AS);
        EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"file \"" + b + "\" saved"}));
    }
    // The sound was not changed, so the file written over b.wav must equal a.wav byte for byte.
    EXPECT_EQ(File_Read(b), File_Read(a));
    EXPECT_EQ(project.m_files[0]->m_file_name, b);
    // Entry 0 of the history is the most recent file, so saving under a new name also puts that
    // name at the top.
    EXPECT_EQ(m_frame->m_menu_file.m_recent_files.GetHistoryFile(0), wxString(b));

    // Its own name is no other file: no question.
    {
        DialogResponder responder;
        // Only one answer is queued, so a question about replacing the file would be an unexpected
        // dialog and fail the test.
        responder.Expect(Chooser_SaveAs(dir.Path(), "b.wav"));
        m_frame->ProcessCommand(ID_FILE__SAVE_AS);
    }
}

// Ctrl+S writes every changed file where it is, asking nothing; files without
// changes are left alone.
TEST_F(MenusTest, CtrlSSavesChangedFilesInPlace)
{
    TempDir dir;
    const std::string a = Wav_Write(dir, "a.wav", 2, 16, 8000, 100);
    const std::string b = Wav_Write(dir, "b.wav", 1, 8, 8000, 99);
    const std::string a_before = File_Read(a);
    const std::string b_before = File_Read(b);
    Project &project = m_frame->m_project;
    m_frame->Files_Open({a, b});
    ASSERT_EQ(project.m_files_num, 2u);
    // Wave 1 belongs to a.wav, as the IsChanged check on file 0 confirms, so b.wav stays without
    // changes and must not be written.
    m_frame->m_display->Wave_Select(1);
    m_frame->ProcessCommand(ID_PROCESS__AMPLIFY_DOUBLE);
    ASSERT_TRUE(project.m_files[0]->IsChanged());

    DialogResponder none;
    {
        MessageCapture messages;
        // A real key press takes the way through the Ctrl+S accelerator, which sending the command
        // id would bypass.
        Key_Type(m_frame, m_frame->m_display, 's', wxMOD_CONTROL);
        EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"file \"" + a + "\" saved"}));
    }
    EXPECT_FALSE(project.m_files[0]->IsChanged());
    EXPECT_NE(File_Read(a), a_before);
    // Amplifying changes sample values but not their number, so the content differs while the size
    // stays the same.
    EXPECT_EQ(File_Read(a).size(), a_before.size());
    EXPECT_EQ(File_Read(b), b_before);
    {
        // Nothing left to save: Save is greyed and does nothing.
        MessageCapture messages;
        EXPECT_FALSE(m_frame->GetMenuBar()->IsEnabled(ID_FILE__SAVE));
        m_frame->ProcessCommand(ID_FILE__SAVE);
        EXPECT_EQ(messages.Texts(), (std::vector<std::string>{}));
        // Called directly, the method gets past the greyed menu item and shows its own message for
        // the case with nothing to save. The capture is the same one as above, so this is also the
        // only message so far.
        m_frame->m_menu_file.Files_SaveChanged();
        EXPECT_EQ(messages.Texts(),
                  (std::vector<std::string>{"Menu_File::Files_SaveChanged () :  no file has changes to save"}));
    }
    EXPECT_EQ(none.Shown(), 0);
}

// "Save" in the unsaved-changes question writes the file where it is.
TEST_F(MenusTest, UnsavedChangesQuestionSavesInPlace)
{
    TempDir dir;
    const std::string a = Wav_Write(dir, "a.wav", 1, 16, 8000, 100);
    const std::string a_before = File_Read(a);
    Project &project = m_frame->m_project;
    m_frame->Files_Open({a});
    m_frame->m_display->Wave_Select(0);
    m_frame->ProcessCommand(ID_PROCESS__AMPLIFY_DOUBLE);

    DialogResponder responder;
    responder.Expect([](wxDialog *dialog) -> int {
        EXPECT_EQ(dialog->GetTitle(), "Unsaved changes");
        // wxID_YES is what the dialog returns for its "Save" button.
        return wxID_YES;
    });
    m_frame->ProcessCommand(ID_FILE__CLOSE);
    // The close goes on after the save, so the file leaves the project and its new content is
    // found on disk only.
    EXPECT_EQ(project.m_files_num, 0u);
    EXPECT_NE(File_Read(a), a_before);
    EXPECT_EQ(File_Read(a).size(), a_before.size());
}

TEST_F(MenusTest, SaveChooserOffersTheFilesOwnFormat)
{
    TempDir in;
    Project &project = m_frame->m_project;
    project.Files_Open({in.File_Write("a.raw8", 8), in.File_Write("b.raw32", 8)});
    m_frame->Project_Show();
    ASSERT_EQ(project.m_files_num, 2u);
    // Only the info in memory is altered here and below. Every chooser in this test is cancelled,
    // so nothing is ever written in a format that does not fit.
    project.m_files[0]->m_info.format = FILE_FORMAT__RIFF;

    DialogResponder responder;
    // Queues an answer that checks the wildcard and cancels. The pointer is copied into the answer
    // and used later, which holds because every caller passes a string literal.
    const auto expect = [&responder](const char *wildcard) {
        responder.Expect([wildcard](wxDialog *dialog) -> int {
            EXPECT_EQ(dynamic_cast<wxFileDialog *>(dialog)->GetWildcard(), wildcard);
            return wxID_CANCEL;
        });
    };
    expect("Microsoft PCM files (*.wav)|*.wav|All files (*.*)|*.*");
    expect("Raw files (*.raw8; *.raw16; *.raw24; *.raw32)|*.raw32|All files (*.*)|*.*");
    // Both files are asked about in project order, so the WAV wildcard queued first is for file 0
    // and the 32-bit raw one for file 1.
    m_frame->ProcessCommand(ID_FILE__SAVE_ALL);
    project.m_files[1]->m_info.bits_per_sample = 24;
    expect("Raw files (*.raw8; *.raw16; *.raw24; *.raw32)|*.raw24|All files (*.*)|*.*");
    // Saving by index needs no selection, and the changed bit depth alone turns the offered
    // pattern from *.raw32 into *.raw24.
    m_frame->m_menu_file.SaveFile(1);
    // AIFF: a name typed without extension gets ".aiff", or ".aifc" for the AIFF-C kinds.
    project.m_files[1]->m_info.format = FILE_FORMAT__AIFF;
    project.m_files[1]->m_info.subformat = FILE_SUBFORMAT__PCM;
    expect("AIFF files (*.aif; *.aiff; *.aifc)|*.aiff;*.aif;*.aifc|All files (*.*)|*.*");
    m_frame->m_menu_file.SaveFile(1);
    project.m_files[1]->m_info.subformat = FILE_SUBFORMAT__AIFC_SOWT;
    expect("AIFF files (*.aif; *.aiff; *.aifc)|*.aifc;*.aif;*.aiff|All files (*.*)|*.*");
    m_frame->m_menu_file.SaveFile(1);
    // Back to raw, since the bit depth decides the pattern only for raw files.
    project.m_files[1]->m_info.format = FILE_FORMAT__RAW;

    // An unknown bits-per-sample value is reported and offers "*.raw".
    project.m_files[1]->m_info.bits_per_sample = 12;
    MessageCapture messages;
    responder.Expect([](wxDialog *dialog) -> int {
        EXPECT_EQ(dynamic_cast<wxFileDialog *>(dialog)->GetWildcard(),
                  "Raw files (*.raw8; *.raw16; *.raw24; *.raw32)|*.raw|All files (*.*)|*.*");
        return wxID_CANCEL;
    });
    m_frame->m_menu_file.SaveFile(1);
    // The bad depth is reported as a program error, yet the chooser still opens, so the user can
    // save the file all the same.
    EXPECT_EQ(messages.Entries(),
              (std::vector<MessageCapture::Entry>{
                  {MessageLevel::ProgramError, "Menu_File::SaveFile () :  unknown bps 12 for the raw file"}}));

    Menu_File *menu = &m_frame->m_menu_file;
    project.m_files[1]->m_info.format = 7;
    // An unknown format ends the program with status 1, so the call is made in a child and the
    // test reads its last output.
    const ChildResult unknown = Child_Run([menu] { menu->SaveFile(1); });
    EXPECT_EQ(unknown.exit_status, 1);
    EXPECT_EQ(unknown.output, "Menu_File::SaveFile () :  unknown format 7");
    const ChildResult negative = Child_Run([menu] { menu->SaveFile(-1); });
    EXPECT_EQ(negative.output.rfind("Assertion failed: 'file_ix >= 0', file \"", 0), 0u) << negative.output;
}

TEST_F(MenusTest, CloseRemovesTheFirstFile)
{
    TempDir in;
    Project &project = m_frame->m_project;
    project.Files_Open({in.File_Write("a.raw8", 8), in.File_Write("b.raw8", 8), in.File_Write("c.raw8", 8)});
    m_frame->Project_Show();
    ASSERT_EQ(project.m_files_num, 3u);
    // The mark on the third file shows that Close pays no attention to it and takes the first
    // file.
    project.m_files[2]->m_is_selected = true;

    m_frame->ProcessCommand(ID_FILE__CLOSE);
    ASSERT_EQ(project.m_files_num, 2u);
    EXPECT_EQ(project.m_files[0]->m_file_name, in.Path() + "/b.raw8");
    EXPECT_EQ(project.m_files[1]->m_file_name, in.Path() + "/c.raw8");
    // Each of the three files brought one wave, and the count is still 3 with one file closed, so
    // it must not be read as the number of waves still open.
    EXPECT_EQ(project.m_waves_num, 3u);

    m_frame->ProcessCommand(ID_FILE__CLOSE);
    m_frame->ProcessCommand(ID_FILE__CLOSE);
    EXPECT_EQ(project.m_files_num, 0u);
    // Closing with no file left must do nothing.
    m_frame->ProcessCommand(ID_FILE__CLOSE);
    EXPECT_EQ(project.m_files_num, 0u);
}

// Options > "&Delete", then Exit: no configuration is left and nothing is written.
TEST_F(MenusTest, ConfigDeleteThenExitLeavesNoConfiguration)
{
    // Settings may still be held in memory only; the flush puts the file on disk, so that its
    // deletion can be observed.
    wxConfigBase::Get()->Flush();
    ASSERT_TRUE(wxFileExists(Config_GetFileName()));
    {
        LogCapture log;
        m_frame->ProcessCommand(ID_OPTIONS__CONFIG_DELETE);
        // Fatal, because the next lines read the first record; exactly one is expected, so any
        // extra message fails as well.
        ASSERT_EQ(log.m_records.size(), 1u);
        EXPECT_EQ(log.m_records[0].level, wxLOG_Message);
        EXPECT_EQ(log.m_records[0].text, "Config file/registry key successfully deleted.");
    }
    // Get creates a configuration on demand by default, so null here also means that this creation
    // is switched off.
    EXPECT_EQ(wxConfigBase::Get(), nullptr);
    EXPECT_FALSE(wxFileExists(Config_GetFileName()));

    {
        LogCapture log;
        m_frame->ProcessCommand(ID_OPTIONS__CONFIG_DELETE);
        ASSERT_EQ(log.m_records.size(), 1u);
        EXPECT_EQ(log.m_records[0].level, wxLOG_Error);
        EXPECT_EQ(log.m_records[0].text, "No config to delete!");
    }

    m_frame->ProcessCommand(ID_FILE__EXIT);
    // Exit only queues the frame for deletion; idle processing carries it out. The pointer is then
    // cleared so that TearDown does not destroy the frame a second time.
    wxTheApp->ProcessIdle();
    m_frame = nullptr;
    // A closing frame normally writes its settings; without a configuration it must not bring one
    // back.
    EXPECT_EQ(wxConfigBase::Get(), nullptr);
    EXPECT_FALSE(wxFileExists(Config_GetFileName()));
}

TEST_F(MenusTest, HelpOpensTheBookAtIntroduction)
{
    wxHtmlHelpController *help = Help_GetController();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(m_frame->ProcessCommand(ID_HELP__HELP));
    Events_Flush();
    wxHtmlHelpWindow *window = help->GetHelpWindow();
    ASSERT_NE(window, nullptr);
    // Only the end is compared, since what comes before it depends on where the book was found.
    EXPECT_TRUE(window->GetHtmlWindow()->GetOpenedPage().EndsWith("introduction.html"))
        << window->GetHtmlWindow()->GetOpenedPage();
    EXPECT_EQ(window->GetHtmlWindow()->GetOpenedPageTitle(), "Introduction");

    // The resample dialog's topic is in the book too.
    Help_Display("Dialog - resample");
    EXPECT_TRUE(window->GetHtmlWindow()->GetOpenedPage().EndsWith("dialog_resample.html"));

    // The help window is a frame of its own and would stay open for the next test. Passing true
    // means that the close cannot be refused.
    if (wxFrame *help_frame = help->GetFrame())
        help_frame->Close(true);
    Events_Flush();
}

TEST_F(MenusTest, AboutShowsTheProgramItsVersionYearsAndAuthors)
{
    DialogResponder responder;
    responder.Expect([](wxDialog *dialog) -> int {
        auto *box = dynamic_cast<wxMessageDialog *>(dialog);
        EXPECT_NE(box, nullptr);
        if (!box)
            return wxID_CANCEL;
        EXPECT_EQ(box->GetTitle(), "About");
        // The version macro is a string literal, joined with its neighbours at compile time, so
        // the test follows a new version without an edit.
        EXPECT_EQ(box->GetMessage(), "Kelvoran " KELVORAN_VERSION "\n2026\nThe Kelvoran developers");
        // Masking leaves just the buttons and the icon, so other style bits do not matter.
        EXPECT_EQ(box->GetMessageDialogStyle() & (wxOK | wxCANCEL | wxYES_NO | wxICON_MASK), wxOK | wxICON_INFORMATION);
        return wxID_OK;
    });
    EXPECT_TRUE(m_frame->ProcessCommand(ID_HELP__ABOUT));
}

// The help window keeps its place and size in the program's configuration, as the
// toolkit keeps them, from one opening to the next.
TEST_F(MenusTest, HelpWindowKeepsItsLayoutInTheConfiguration)
{
    wxHtmlHelpController *help = Help_GetController();
    ASSERT_NE(help, nullptr);
    m_frame->ProcessCommand(ID_HELP__HELP);
    Events_Flush();
    ASSERT_NE(help->GetFrame(), nullptr);
    help->GetFrame()->SetSize(640, 470);
    // The X server applies a new size asynchronously. Closing before it has arrived could store
    // the old size, so the test does not go on without it.
    ASSERT_TRUE(Events_FlushUntil([help] { return help->GetFrame()->GetSize() == wxSize(640, 470); }));
    help->GetFrame()->Close(true);
    Events_Flush();
    wxConfigBase *config = wxConfigBase::Get();
    // These are the toolkit's own keys. They are found in the program's configuration only because
    // the help controller was given that configuration to use.
    EXPECT_EQ(config->ReadLong("/wxWindows/wxHtmlHelpController/hcW", 0), 640);
    EXPECT_EQ(config->ReadLong("/wxWindows/wxHtmlHelpController/hcH", 0), 470);

    m_frame->ProcessCommand(ID_HELP__HELP);
    Events_Flush();
    // Closing ended the earlier help frame, so the frame is asked for anew each time and never
    // kept in a variable.
    ASSERT_NE(help->GetFrame(), nullptr);
    // A window manager takes a moment to give the new window its size.
    EXPECT_TRUE(Events_FlushUntil([help] { return help->GetFrame()->GetSize() == wxSize(640, 470); }))
        << help->GetFrame()->GetSize().x << "x" << help->GetFrame()->GetSize().y;
    help->GetFrame()->Close(true);
    Events_Flush();
}

// The help window open while the configuration is deleted: closing it and opening
// it again must not touch the deleted configuration, nor write a new one.
TEST_F(MenusTest, HelpWindowSurvivesAConfigurationDeletion)
{
    wxHtmlHelpController *help = Help_GetController();
    ASSERT_NE(help, nullptr);
    m_frame->ProcessCommand(ID_HELP__HELP);
    Events_Flush();
    ASSERT_NE(help->GetFrame(), nullptr);
    {
        // Keeps the message about the deletion from reaching the log target that was active
        // before.
        LogCapture log;
        m_frame->ProcessCommand(ID_OPTIONS__CONFIG_DELETE);
    }
    ASSERT_EQ(wxConfigBase::Get(), nullptr);
    // Reuse the freed memory, so that a stale pointer would show.
    std::vector<std::unique_ptr<char[]>> filler;
    for (int i = 0; i < 200; ++i)
    {
        filler.emplace_back(new char[256]);
        std::fill_n(filler.back().get(), 256, char(0xAB));
    }

    // This is when the help window would store its layout, as the test before this one shows, so a
    // configuration pointer kept too long would be used here.
    help->GetFrame()->Close(true);
    Events_Flush();
    m_frame->ProcessCommand(ID_HELP__HELP);
    Events_Flush();
    ASSERT_NE(help->GetFrame(), nullptr);
    help->GetFrame()->Close(true);
    Events_Flush();
    EXPECT_EQ(wxConfigBase::Get(), nullptr);
    EXPECT_FALSE(wxFileExists(Config_GetFileName()));
}

// "&Levels" shows the report of the selected waves in a box over the frame.
TEST_F(MenusTest, LevelsShowsTheReportOfTheSelectedWaves)
{
    TempDir in;
    // 16-bit samples from -16384 to 16383: half scale.
    const std::string path = in.File_Write("half.raw16", 4, [](size_t i) {
        // As 16-bit values these are 0xC000 and 0x3FFF, written low byte first: 00 C0 FF 3F. i / 2
        // picks the sample and i % 2 its byte.
        const uint16_t samples[2] = {uint16_t(-16384), 16383};
        return (unsigned char)(samples[i / 2] >> (8 * (i % 2)));
    });
    Project &project = m_frame->m_project;
    // The same file is opened twice to get two equal waves. Only wave 1 is selected, so the report
    // must have a line for 01 and none for the other.
    project.Files_Open({path, path});
    m_frame->Project_Show();
    ASSERT_EQ(project.m_waves_num, 2u);
    m_frame->m_display->Wave_Select(1);

    DialogResponder responder;
    responder.Expect([this](wxDialog *dialog) -> int {
        auto *box = dynamic_cast<wxMessageDialog *>(dialog);
        EXPECT_NE(box, nullptr);
        if (!box)
            return wxID_CANCEL;
        EXPECT_EQ(box->GetTitle(), "Level analyzation results");
        // The peak is 16384 of 32768, which is 0.5, and 20 * log10(0.5) gives -6.0206 dB. With a
        // single wave selected, the total equals that wave's own line.
        EXPECT_EQ(box->GetMessage(), "Analyzing relatively to maximal possible level (0.0 dB)\n"
                                     "Totally :  correlation 0.500000, -6.020600 dB\n"
                                     "01 :  correlation 0.500000, -6.020600 dB\n");
        EXPECT_EQ(box->GetMessageDialogStyle() & (wxOK | wxCANCEL | wxYES_NO), wxOK);
        EXPECT_EQ(box->GetParent(), static_cast<wxWindow *>(m_frame));
        return wxID_OK;
    });
    EXPECT_TRUE(m_frame->ProcessCommand(ID_ANALYZE__LEVELS));
    EXPECT_EQ(responder.Shown(), 1);
}

// What cannot act is greyed: without files the file commands, without waves
// Process, Analyze and Play, Save without changes, and "New wave" always.
TEST_F(MenusTest, ItemsThatCannotActAreGreyed)
{
    wxMenuBar *bar = m_frame->GetMenuBar();
    const int need_files[] = {ID_FILE__SAVE_AS, ID_FILE__SAVE_SELECTED, ID_FILE__SAVE_ALL, ID_FILE__CLOSE};
    const int need_waves[] = {ID_ANALYZE__LEVELS, ID_PROCESS__SAMPLERATE_HALF, ID_PROCESS__SAMPLERATE_DOUBLE,
                              ID_PROCESS__RESAMPLE, ID_PROCESS__AMPLIFY_DOUBLE, ID_PLAY__PLAY};
    // The ids arrive as a bare pointer, so the count is passed by hand: the 4 and 6 in the calls
    // must follow the lengths of the two arrays above.
    const auto enabled = [bar](const int *ids, size_t n) {
        std::vector<bool> states;
        for (size_t i = 0; i < n; ++i)
            states.push_back(bar->IsEnabled(ids[i]));
        return states;
    };
    EXPECT_EQ(enabled(need_files, 4), std::vector<bool>(4, false));
    EXPECT_EQ(enabled(need_waves, 6), std::vector<bool>(6, false));
    EXPECT_FALSE(bar->IsEnabled(ID_FILE__SAVE));

    TempDir in;
    m_frame->Files_Open({in.File_Write("a.raw16", 20)});
    EXPECT_EQ(enabled(need_files, 4), std::vector<bool>(4, true));
    EXPECT_EQ(enabled(need_waves, 6), std::vector<bool>(6, true));
    // A file that has just been opened has no changes, so Save stays greyed while the other file
    // commands become available.
    EXPECT_FALSE(bar->IsEnabled(ID_FILE__SAVE));
    EXPECT_FALSE(bar->IsEnabled(ID_FILE__NEW_WAVE));
    // The change is made through the command layer and not through a menu item, so the menu has to
    // notice it by itself.
    ASSERT_TRUE(m_frame->m_commands.Amplify(WaveSelection{0}, 2, 1).IsDone());
    EXPECT_TRUE(bar->IsEnabled(ID_FILE__SAVE));
    ASSERT_TRUE(m_frame->m_commands.Undo().IsDone());
    // Undoing the only change brings the file back to its saved state, so there is nothing to save
    // again.
    EXPECT_FALSE(bar->IsEnabled(ID_FILE__SAVE));
}

// With nothing selected the warning says it all; no box with stale levels. With
// no wave at all the item is greyed.
TEST_F(MenusTest, LevelsWithNothingSelectedOnlyWarns)
{
    EXPECT_FALSE(m_frame->GetMenuBar()->IsEnabled(ID_ANALYZE__LEVELS));
    TempDir in;
    m_frame->Files_Open({in.File_Write("a.raw16", 20)});
    // Clears the selection but keeps the wave: the item depends on whether a wave exists, not on
    // whether one is selected, so it stays enabled and the command has to handle the empty
    // selection.
    m_frame->m_display->Selection_Set(WaveSelection());
    EXPECT_TRUE(m_frame->GetMenuBar()->IsEnabled(ID_ANALYZE__LEVELS));
    DialogResponder none;
    MessageCapture messages;
    EXPECT_TRUE(m_frame->ProcessCommand(ID_ANALYZE__LEVELS));
    EXPECT_EQ(messages.Entries(), (std::vector<MessageCapture::Entry>{{MessageLevel::Warning, "no waves selected"}}));
    EXPECT_EQ(none.Shown(), 0);
}
