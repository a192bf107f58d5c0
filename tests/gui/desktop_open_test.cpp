// Opening files the ways a desktop user does: named on the command line, dropped
// on the window, chosen again from File > Recent files, also after a restart.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <wx/config.h>
#include <wx/menu.h>

#include "app/app.h"
#include "app/file_drop_target.h"
#include "app/frame.h"
#include "app/message_log.h"
#include "command/commands.h"
#include "files_test_support.h"
#include "gui/progress_gui.h"
#include "gui_test_support.h"
#include "menus/menu_file.h"
#include "test_support.h"
#include "view/display.h"

namespace {

using Entries = std::vector<MessageCapture::Entry>;

wxArrayString Strings(const std::vector<std::string> &texts)
{
    wxArrayString strings;
    for (const std::string &text : texts)
        strings.push_back(text);
    return strings;
}

class DesktopOpenTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Config_Reset();
        m_frame = Frame_CreateShown();
        m_a = Wav_Write(m_dir, "a.wav", 2, 16, 44100, 300);
        m_b = m_dir.File_Write("b.raw16", 400);
        m_c = m_dir.File_Write("c.raw8", 50);
    }
    void TearDown() override
    {
        if (m_frame)
            Frame_Destroy(m_frame);
        Config_Reset();
    }

    std::vector<std::string> Files_Names() const
    {
        std::vector<std::string> names;
        for (uint32_t i = 0; i < m_frame->m_project.m_files_num; ++i)
            names.push_back(m_frame->m_project.m_files[i]->m_file_name);
        return names;
    }
    // The recent files as the list holds them, the latest first.
    std::vector<std::string> Recent_Files() const
    {
        std::vector<std::string> paths;
        const wxFileHistory &history = m_frame->m_menu_file.m_recent_files;
        for (size_t i = 0; i < history.GetCount(); ++i)
            paths.push_back(history.GetHistoryFile(i).ToStdString());
        return paths;
    }
    // The labels of the "Recent files" submenu, with the ids of their commands.
    std::vector<std::pair<int, std::string>> Recent_MenuItems() const
    {
        std::vector<std::pair<int, std::string>> items;
        for (const wxMenuItem *item : m_frame->m_menu_file.m_menu_recent->GetMenuItems())
            items.emplace_back(item->GetId(), item->GetItemLabelText().ToStdString());
        return items;
    }
    bool Recent_MenuEnabled() const { return m_frame->GetMenuBar()->IsEnabled(ID_FILE__RECENT); }
    // A choice in the menu, as the toolkit delivers it to the frame.
    void Menu_Choose(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_frame);
        m_frame->GetEventHandler()->ProcessEvent(event);
    }

    Frame *m_frame = nullptr;
    TempDir m_dir;
    std::string m_a;
    std::string m_b;
    std::string m_c;
};

// Arguments are taken against the working directory, opened in the order given
// and named by their full paths.
TEST_F(DesktopOpenTest, CommandLinePathsOpenInOrder)
{
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(m_dir.Path().c_str()), 0);
    CommandLine_Open(*m_frame, Strings({"kelvoran", "b.raw16", m_a, "./missing/../c.raw8"}));
    ASSERT_EQ(chdir(cwd), 0);

    EXPECT_EQ(Files_Names(), (std::vector<std::string>{m_b, m_a, m_c}));
    EXPECT_EQ(m_frame->m_project.m_waves_num, 4u);
    EXPECT_EQ(Recent_Files(), (std::vector<std::string>{m_c, m_a, m_b}));
    // Only the program's name: nothing opens.
    CommandLine_Open(*m_frame, Strings({"kelvoran"}));
    EXPECT_EQ(m_frame->m_project.m_files_num, 3u);
    // A first "--" ends the options and is no file.
    MessageCapture capture;
    CommandLine_Open(*m_frame, Strings({"kelvoran", "--", m_a}));
    EXPECT_EQ(m_frame->m_project.m_files_num, 4u);
    EXPECT_EQ(capture.Entries(), Entries{});
}

// Help and version end the program before any window; anything else, and
// anything after "--", is for the window to open.
TEST(CommandLine, HelpAndVersionAnswerOnTheTerminal)
{
    const struct
    {
        std::vector<std::string> arguments;
        bool answered;
        const char *starts;
    } cases[] = {
        {{"kelvoran", "--help"}, true, "Usage: kelvoran [OPTION]... [--] [FILE]...\n"},
        {{"kelvoran", "a.wav", "-h"}, true, "Usage: kelvoran"},
        {{"kelvoran", "--version", "--help"}, true, "kelvoran " KELVORAN_VERSION "\n"},
        {{"kelvoran", "--", "--help"}, false, ""},
        {{"kelvoran", "a.wav", "b.raw16"}, false, ""},
        {{"kelvoran"}, false, ""},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.arguments.back());
        std::string text;
        EXPECT_EQ(CommandLine_Answer(c.arguments, text), c.answered);
        EXPECT_EQ(text.rfind(c.starts, 0), 0u) << text;
    }
}

// The window's title names the file in view: the only one, or that of the
// selected waves, with " *" while it has changes not saved.
TEST_F(DesktopOpenTest, TitleNamesTheFileInView)
{
    const wxString dash = wxString::FromUTF8(" \u2014 Kelvoran");
    EXPECT_EQ(m_frame->GetTitle(), "Kelvoran");
    m_frame->Files_Open({m_a});
    EXPECT_EQ(m_frame->GetTitle(), "a.wav" + dash);
    m_frame->Files_Open({m_b});
    Display &display = *m_frame->m_display;
    display.Selection_Set(WaveSelection());
    EXPECT_EQ(m_frame->GetTitle(), "Kelvoran");
    display.Selection_Set(WaveSelection{2});
    EXPECT_EQ(m_frame->GetTitle(), "b.raw16" + dash);
    ASSERT_TRUE(m_frame->m_commands.Amplify(WaveSelection{2}, 2, 1).IsDone());
    EXPECT_EQ(m_frame->GetTitle(), "b.raw16 *" + dash);
    display.Selection_Set(WaveSelection{0, 1});
    EXPECT_EQ(m_frame->GetTitle(), "a.wav" + dash);
    // Undone, the file is as saved again.
    ASSERT_TRUE(m_frame->m_commands.Undo().IsDone());
    display.Selection_Set(WaveSelection{2});
    EXPECT_EQ(m_frame->GetTitle(), "b.raw16" + dash);
}

// A drop on the frame or on a pane with a target of its own (the log) opens the
// files in the order given, once the drop is over; so does the toolkit's
// drop-files event.
TEST_F(DesktopOpenTest, DroppedFilesOpenInOrderOnEveryPane)
{
    auto *frame_target = dynamic_cast<FileDropTarget *>(m_frame->GetDropTarget());
    ASSERT_NE(frame_target, nullptr);
    EXPECT_TRUE(frame_target->OnDropFiles(5, 5, Strings({m_b, m_a})));
    EXPECT_EQ(m_frame->m_project.m_files_num, 0u);
    ASSERT_TRUE(Events_FlushUntil([this] { return m_frame->m_project.m_files_num == 2; }));
    EXPECT_EQ(Files_Names(), (std::vector<std::string>{m_b, m_a}));

    wxWindow *log = MessageLog_Get();
    ASSERT_NE(log, nullptr);
    ASSERT_EQ(wxGetTopLevelParent(log), m_frame);
    auto *log_target = dynamic_cast<FileDropTarget *>(log->GetDropTarget());
    ASSERT_NE(log_target, nullptr);
    EXPECT_TRUE(log_target->OnDropFiles(1, 1, Strings({m_c})));
    ASSERT_TRUE(Events_FlushUntil([this] { return m_frame->m_project.m_files_num == 3; }));

    wxDropFilesEvent event(wxEVT_DROP_FILES, 2, new wxString[2]{m_c, m_b});
    m_frame->GetEventHandler()->ProcessEvent(event);
    ASSERT_TRUE(Events_FlushUntil([this] { return m_frame->m_project.m_files_num == 5; }));
    EXPECT_EQ(Files_Names(), (std::vector<std::string>{m_b, m_a, m_c, m_c, m_b}));
    EXPECT_EQ(Recent_Files(), (std::vector<std::string>{m_b, m_c, m_a}));

    // While a load, save or process runs (and lets the window repaint) no drop is taken.
    {
        ProgressGui work(m_frame, "Kelvoran - opening", true);
        EXPECT_EQ(frame_target->OnDragOver(5, 5, wxDragCopy), wxDragNone);
        EXPECT_FALSE(frame_target->OnDropFiles(5, 5, Strings({m_a})));
        wxDropFilesEvent during(wxEVT_DROP_FILES, 1, new wxString[1]{m_a});
        m_frame->GetEventHandler()->ProcessEvent(during);
    }
    Events_Flush();
    EXPECT_EQ(m_frame->m_project.m_files_num, 5u);
}

TEST_F(DesktopOpenTest, RecentFilesFollowEveryOpenAndOpenAgain)
{
    // A first start: an empty list, its submenu greyed right under the open command.
    wxMenu *menu = m_frame->m_menu_file.m_menu;
    EXPECT_EQ(menu->FindItemByPosition(2)->GetId(), ID_FILE__RECENT);
    EXPECT_EQ(menu->FindItemByPosition(2)->GetSubMenu(), m_frame->m_menu_file.m_menu_recent);
    EXPECT_TRUE(Recent_MenuItems().empty());
    EXPECT_FALSE(Recent_MenuEnabled());

    m_frame->Files_Open({m_a, m_b});
    EXPECT_TRUE(Recent_MenuEnabled());
    EXPECT_EQ(Recent_MenuItems(),
              (std::vector<std::pair<int, std::string>>{{wxID_FILE1, "1 " + m_b}, {wxID_FILE2, "2 " + m_a}}));

    // Choosing an entry opens it once more and brings it to the top.
    Menu_Choose(wxID_FILE2);
    EXPECT_EQ(Files_Names(), (std::vector<std::string>{m_a, m_b, m_a}));
    EXPECT_EQ(Recent_Files(), (std::vector<std::string>{m_a, m_b}));

    // A file that is not a sound file does not become a recent one.
    const std::string text = m_dir.File_Write("notes.txt", 30, [](size_t) { return 'x'; });
    m_frame->Files_Open({text});
    EXPECT_EQ(Recent_Files(), (std::vector<std::string>{m_a, m_b}));

    // Nine entries at most: the oldest go.
    std::vector<std::string> many;
    for (int i = 0; i < 10; ++i)
        many.push_back(m_dir.File_Write("m" + std::to_string(i) + ".raw8", 4));
    m_frame->Files_Open(many);
    const std::vector<std::string> recent = Recent_Files();
    ASSERT_EQ(recent.size(), MENU_FILE__RECENT_FILES_MAX);
    EXPECT_EQ(recent.front(), many[9]);
    EXPECT_EQ(recent.back(), many[1]);
    EXPECT_EQ(Recent_MenuItems().size(), MENU_FILE__RECENT_FILES_MAX);
}

// The list lives in its own group of the configuration and comes back at the next start.
TEST_F(DesktopOpenTest, RecentFilesSurviveARestart)
{
    m_frame->Files_Open({m_a, m_b});
    Frame_Destroy(m_frame);
    m_frame = nullptr;

    wxConfigBase *config = wxConfigBase::Get();
    EXPECT_EQ(config->Read("/RecentFiles/file1", ""), m_b);
    EXPECT_EQ(config->Read("/RecentFiles/file2", ""), m_a);
    EXPECT_EQ(config->Read("/RecentFiles/file3", "none"), "");

    m_frame = Frame_CreateShown();
    EXPECT_EQ(Recent_Files(), (std::vector<std::string>{m_b, m_a}));
    EXPECT_TRUE(Recent_MenuEnabled());
    EXPECT_EQ(Recent_MenuItems().size(), 2u);
    Menu_Choose(wxID_FILE1);
    EXPECT_EQ(Files_Names(), (std::vector<std::string>{m_b}));
}

// An entry whose file is gone leaves the list with a warning and opens nothing.
TEST_F(DesktopOpenTest, RecentFileThatIsGoneIsRemovedWithAWarning)
{
    m_frame->Files_Open({m_a, m_b});
    m_frame->m_menu_file.File_Close(0);
    m_frame->m_menu_file.File_Close(0);
    ASSERT_EQ(std::remove(m_b.c_str()), 0);

    MessageCapture messages;
    Menu_Choose(wxID_FILE1);
    EXPECT_EQ(messages.Entries(),
              (Entries{{MessageLevel::Warning, "Menu_File::RecentFile_GetExisting () :  file no longer exists, removed "
                                               "from recent files :  \"" +
                                                   m_b + "\""}}));
    EXPECT_EQ(m_frame->m_project.m_files_num, 0u);
    EXPECT_EQ(Recent_Files(), (std::vector<std::string>{m_a}));
    EXPECT_EQ(Recent_MenuItems(), (std::vector<std::pair<int, std::string>>{{wxID_FILE1, "1 " + m_a}}));

    ASSERT_EQ(std::remove(m_a.c_str()), 0);
    Menu_Choose(wxID_FILE1);
    EXPECT_TRUE(Recent_Files().empty());
    EXPECT_FALSE(Recent_MenuEnabled());

    // The shorter list is what the next start finds.
    Frame_Destroy(m_frame);
    m_frame = Frame_CreateShown();
    EXPECT_TRUE(Recent_Files().empty());
}

// A save under a newly chosen name makes that file a recent one; a later save
// under the same name changes nothing.
TEST_F(DesktopOpenTest, SaveUnderANewNameBecomesARecentFile)
{
    m_frame->Files_Open({m_b});
    DialogResponder responder;
    responder.Expect(Chooser_SaveAs(m_dir.Path(), "saved.raw16"));
    m_frame->m_menu_file.Files_Save(true);
    const std::string saved = m_dir.Path() + "/saved.raw16";
    EXPECT_EQ(Recent_Files(), (std::vector<std::string>{saved, m_b}));

    m_frame->Files_Open({m_c});
    m_frame->m_menu_file.SaveFile(0);
    EXPECT_EQ(Recent_Files(), (std::vector<std::string>{m_c, saved, m_b}));
}

} // namespace
