#include <gtest/gtest.h>

#include <unistd.h>

#include <wx/config.h>
#include <wx/display.h>
#include <wx/menu.h>

#include "app/frame.h"
#include "app/message_log.h"
#include "app/window_files.h"
#include "app/window_splitter.h"
#include "gui/event_types.h"
#include "gui_test_support.h"
#include "test_support.h"
#include "view/display.h"

namespace {

class FrameTest : public testing::Test
{
protected:
    void SetUp() override { Config_Reset(); }
    void TearDown() override
    {
        if (m_frame)
            Frame_Destroy(m_frame);
        Config_Reset();
    }

    Frame *Open()
    {
        m_frame = Frame_CreateShown();
        return m_frame;
    }
    void Close()
    {
        Frame_Destroy(m_frame);
        m_frame = nullptr;
    }
    // The text the frame's log got since it was made.
    wxString Log_Text() { return MessageLog_Get()->GetValue(); }

    static long Read(const char *key) { return wxConfigBase::Get()->ReadLong(key, -12345); }

    Frame *m_frame = nullptr;
};

} // namespace

// An empty configuration: every key read at start is written with its default,
// the frame stands at its default place and size, and the panes are laid out.
TEST_F(FrameTest, FirstStartWritesEveryDefaultAndLaysOutThePanes)
{
    Frame *frame = Open();
    wxConfigBase *config = wxConfigBase::Get();
    struct Key
    {
        const char *key;
        long value;
    };
    const Key keys[] = {
        {"/Window/Maximized", 0},
        {"/Window/x", 100},
        {"/Window/y", 100},
        {"/Window/w", 800},
        {"/Window/h", 570},
        {"/Window/splitter_1/split_direction", 0},
        {"/Window/splitter_1/is_split", 1},
        {"/Window/splitter_1/active_window", 0},
        {"/Window/splitter_1/from_end", 0},
        {"/Window/splitter_1/splitter_pos", 116},
        {"/Window/splitter_2/split_direction", 1},
        {"/Window/splitter_2/is_split", 1},
        {"/Window/splitter_2/active_window", 0},
        {"/Window/splitter_2/from_end", 1},
        {"/Window/splitter_2/splitter_pos", 200},
        {"/Display/wave_view", 2},
    };
    for (const Key &key : keys)
    {
        EXPECT_TRUE(config->HasEntry(key.key)) << key.key;
        EXPECT_EQ(Read(key.key), key.value) << key.key;
    }
    EXPECT_TRUE(config->HasEntry("/Directories/dir_open"));
    EXPECT_TRUE(config->HasEntry("/Directories/dir_save"));
    EXPECT_EQ(config->Read("/Directories/dir_open", "x"), "");
    EXPECT_EQ(config->Read("/Directories/dir_save", "x"), "");

    EXPECT_EQ(frame->GetPosition(), wxPoint(100, 100));
    EXPECT_EQ(frame->GetSize(), wxSize(800, 570));
    EXPECT_EQ(frame->m_geometry.m_x, 100);
    EXPECT_EQ(frame->m_geometry.m_y, 100);
    EXPECT_EQ(frame->m_geometry.m_w, 800);
    EXPECT_EQ(frame->m_geometry.m_h, 570);
    EXPECT_FALSE(frame->m_geometry.m_maximized);
    EXPECT_FALSE(frame->m_display_focused);
    EXPECT_EQ(frame->GetName(), "frame");
    EXPECT_EQ(frame->GetTitle(), "Kelvoran");
    EXPECT_EQ(frame->GetWindowStyleFlag(), long(wxDEFAULT_FRAME_STYLE));
    const wxIcon icon = frame->GetIcon();
    ASSERT_TRUE(icon.IsOk());
    EXPECT_EQ(icon.GetWidth(), 32);
    EXPECT_EQ(icon.GetHeight(), 32);

    // Panes: splitter 1 over the frame, splitter 2 and the display in it, the files
    // panel and the log in splitter 2.
    WindowSplitter *one = frame->m_splitter_1;
    WindowSplitter *two = frame->m_splitter_2;
    EXPECT_EQ(one->GetParent(), frame);
    EXPECT_EQ(one->GetSplitMode(), wxSPLIT_HORIZONTAL);
    EXPECT_EQ(one->GetWindow1(), static_cast<wxWindow *>(two));
    EXPECT_EQ(one->GetWindow2(), static_cast<wxWindow *>(frame->m_display));
    EXPECT_EQ(two->GetSplitMode(), wxSPLIT_VERTICAL);
    EXPECT_EQ(two->GetWindow1(), static_cast<wxWindow *>(frame->m_window_files));
    EXPECT_EQ(two->GetWindow2(), static_cast<wxWindow *>(MessageLog_Get()));
    EXPECT_EQ(frame->m_display->GetName(), "panel");
    EXPECT_EQ(frame->m_window_files->GetName(), "panel");

    EXPECT_TRUE(Events_FlushUntil([one] { return one->GetClientSize().y > 116; }));
    EXPECT_EQ(one->GetSashPosition(), 116);
    EXPECT_TRUE(Events_FlushUntil([two] { return two->GetClientSize().x - two->GetSashPosition() == 200; }));
    EXPECT_EQ(two->GetClientSize().x - two->GetSashPosition(), 200);

    // A wider frame keeps the log 200 wide and the sash of splitter 1 in place.
    const int width_before = two->GetClientSize().x;
    frame->SetSize(1000, 600);
    EXPECT_TRUE(Events_FlushUntil([two, width_before] { return two->GetClientSize().x == width_before + 200; }));
    EXPECT_EQ(two->GetClientSize().x - two->GetSashPosition(), 200);
    EXPECT_EQ(one->GetSashPosition(), 116);
    EXPECT_EQ(frame->m_geometry.m_w, 1000);
    EXPECT_EQ(frame->m_geometry.m_h, 600);

    // No message at a normal start.
    EXPECT_EQ(Log_Text(), "");

    // The exit writes what the frame holds, not only what the start recorded.
    for (const char *key : {"/Window/x", "/Window/y", "/Window/w", "/Window/h", "/Window/splitter_2/splitter_pos"})
        config->DeleteEntry(key);
    Close();
    EXPECT_EQ(Read("/Window/x"), 100);
    EXPECT_EQ(Read("/Window/y"), 100);
    EXPECT_EQ(Read("/Window/w"), 1000);
    EXPECT_EQ(Read("/Window/h"), 600);
    EXPECT_EQ(Read("/Window/splitter_2/splitter_pos"), 200);
}

// What a user sees at every start, under a window manager too: the frame where it
// was, at its size, and the log as wide as it was left, twice over (a window
// manager's passing sizes must never become the stored ones).
TEST_F(FrameTest, RestoredGeometryAndLogWidthHoldThroughTheShow)
{
    wxConfigBase *config = wxConfigBase::Get();
    config->Write("/Window/x", 200L);
    config->Write("/Window/y", 150L);
    config->Write("/Window/w", 700L);
    config->Write("/Window/h", 500L);
    config->Write("/Window/splitter_2/splitter_pos", 300L);
    for (int start = 0; start < 2; ++start)
    {
        Frame *frame = Open();
        WindowSplitter *two = frame->m_splitter_2;
        EXPECT_EQ(frame->GetScreenPosition(), wxPoint(200, 150)) << start;
        EXPECT_EQ(frame->GetSize(), wxSize(700, 500)) << start;
        EXPECT_TRUE(Events_FlushUntil([two] { return two->GetClientSize().x - two->GetSashPosition() == 300; }));
        EXPECT_EQ(two->GetClientSize().x - two->GetSashPosition(), 300) << start;
        EXPECT_EQ(MessageLog_Get()->GetSize().x, 300 - two->GetSashSize()) << start;
        Close();
        EXPECT_EQ(Read("/Window/x"), 200);
        EXPECT_EQ(Read("/Window/y"), 150);
        EXPECT_EQ(Read("/Window/w"), 700);
        EXPECT_EQ(Read("/Window/h"), 500);
        EXPECT_EQ(Read("/Window/splitter_2/splitter_pos"), 300);
    }
}

// Each menu binds its own commands on the frame: every command of every menu is
// handled there, with nothing pushed in front of the frame.
TEST_F(FrameTest, EveryMenuCommandIsHandledOnTheFrame)
{
    Frame *frame = Open();
    EXPECT_EQ(frame->GetEventHandler(), frame);
    MessageCapture quiet;
    // Commands that show no dialog on an empty project.
    for (const int id : {ID_FILE__SAVE_SELECTED, ID_FILE__SAVE_ALL, ID_FILE__SAVE, ID_FILE__SAVE_AS, ID_FILE__CLOSE,
                         ID_EDIT__UNDO, ID_EDIT__REDO, ID_EDIT__SELECT_ALL, ID_VIEW__WAVE_FULL, ID_VIEW__ZOOM_FIT,
                         ID_VIEW__SCALES_DB, ID_ANALYZE__LEVELS, ID_PROCESS__SAMPLERATE_HALF,
                         ID_PROCESS__SAMPLERATE_DOUBLE, ID_PROCESS__AMPLIFY_DOUBLE, ID_PLAY__STOP, ID_PLAY__FOLLOW})
        EXPECT_TRUE(frame->ProcessCommand(id)) << id;
}

TEST_F(FrameTest, DestructionSavesGeometrySplittersDirectoriesAndDisplay)
{
    Frame *frame = Open();
    frame->Move(210, 220);
    frame->SetSize(700, 500);
    EXPECT_TRUE(Events_FlushUntil([frame] { return frame->m_geometry.m_x == 210 && frame->m_geometry.m_w == 700; }));
    frame->m_menu_file.m_dir_open = "/tmp/open dir";
    frame->m_menu_file.m_dir_save = "/tmp/save dir";
    frame->m_splitter_1->m_splitter_pos = 150;
    frame->m_display->m_wave_view_mode = WAVE_VIEW_MODE__FULL;
    Close();

    EXPECT_EQ(Read("/Window/Maximized"), 0);
    EXPECT_EQ(Read("/Window/x"), 210);
    EXPECT_EQ(Read("/Window/y"), 220);
    EXPECT_EQ(Read("/Window/w"), 700);
    EXPECT_EQ(Read("/Window/h"), 500);
    EXPECT_EQ(Read("/Window/splitter_1/splitter_pos"), 150);
    EXPECT_EQ(Read("/Window/splitter_2/splitter_pos"), 200);
    EXPECT_EQ(wxConfigBase::Get()->Read("/Directories/dir_open"), "/tmp/open dir");
    EXPECT_EQ(wxConfigBase::Get()->Read("/Directories/dir_save"), "/tmp/save dir");
    EXPECT_EQ(Read("/Display/wave_view"), 3);

    // ... and the next start restores them.
    frame = Open();
    EXPECT_EQ(frame->GetPosition(), wxPoint(210, 220));
    EXPECT_EQ(frame->GetSize(), wxSize(700, 500));
    EXPECT_EQ(frame->m_splitter_1->GetSashPosition(), 150);
    EXPECT_EQ(frame->m_menu_file.m_dir_open, "/tmp/open dir");
    EXPECT_EQ(frame->m_menu_file.m_dir_save, "/tmp/save dir");
    EXPECT_TRUE(frame->m_menu_view.m_item_full->IsChecked());
}

// A log dragged to 300 wide is saved as 300 and restored as 300 from the right.
TEST_F(FrameTest, DraggedLogWidthPersists)
{
    Frame *frame = Open();
    WindowSplitter *two = frame->m_splitter_2;
    ASSERT_TRUE(Events_FlushUntil([two] { return two->GetClientSize().x > 400; }));
    const int width = two->GetClientSize().x;
    ASSERT_TRUE(two->OnSashPositionChange(width - 300));
    EXPECT_EQ(two->m_splitter_pos, 300);
    Close();
    EXPECT_EQ(Read("/Window/splitter_2/splitter_pos"), 300);

    frame = Open();
    two = frame->m_splitter_2;
    EXPECT_TRUE(Events_FlushUntil([two] { return two->GetClientSize().x - two->GetSashPosition() == 300; }));
    EXPECT_EQ(two->GetClientSize().x - two->GetSashPosition(), 300);
}

TEST_F(FrameTest, StoredUnsplitStateShowsOnlyTheActiveWindow)
{
    wxConfigBase::Get()->Write("/Window/splitter_1/is_split", 0L);
    wxConfigBase::Get()->Write("/Window/splitter_1/active_window", 1L);
    Frame *frame = Open();
    EXPECT_FALSE(frame->m_splitter_1->IsSplit());
    EXPECT_EQ(frame->m_splitter_1->GetWindow1(), static_cast<wxWindow *>(frame->m_display));
    EXPECT_FALSE(frame->m_splitter_2->IsShown());
}

// A stored position far off is moved back onto the display, with a message.
TEST_F(FrameTest, RestoredPositionIsCheckedAgainstTheScreen)
{
    const wxRect area = wxDisplay(0u).GetClientArea();
    const int right = area.x + area.width;
    const int bottom = area.y + area.height;
    struct Case
    {
        long x;
        long y;
        wxString message;
        wxColour background;
        wxPoint position;
    };
    const Case cases[] = {
        {-5, 100, "window pos x -5 is out of sane; resetting to 0\n", wxColour(208, 208, 160), wxPoint(0, 100)},
        {5000, 100, wxString::Format("window pos x 5000 is outside of screen %d; resetting to %d\n", right, right - 100),
         wxColour(176, 224, 176), wxPoint(right - 100, 100)},
        {100, 2000000, "window pos y 2000000 is out of sane; resetting to 0\n", wxColour(208, 208, 160),
         wxPoint(100, 0)},
        {100, 3000, wxString::Format("window pos y 3000 is outside of screen %d; resetting to %d\n", bottom, bottom - 100),
         wxColour(176, 224, 176), wxPoint(100, bottom - 100)},
    };
    for (const Case &c : cases)
    {
        Config_Reset();
        wxConfigBase::Get()->Write("/Window/x", c.x);
        wxConfigBase::Get()->Write("/Window/y", c.y);
        Frame *frame = Open();
        EXPECT_EQ(Log_Text(), c.message);
        wxRichTextAttr attr;
        MessageLog_Get()->GetStyle(0, attr);
        EXPECT_EQ(attr.GetBackgroundColour(), c.background) << c.message;
        EXPECT_EQ(frame->GetPosition(), c.position) << c.message;
        EXPECT_EQ(frame->GetSize(), wxSize(800, 570));
        Close();
    }
}

// Maximized at close: "Maximized" = 1 and the geometry from before the maximizing;
// the next start restores that geometry and then maximizes.
TEST_F(FrameTest, MaximizedStateIsStoredWithTheRestoredGeometry)
{
    wxConfigBase *config = wxConfigBase::Get();
    config->Write("/Window/Maximized", 1L);
    config->Write("/Window/x", 120L);
    config->Write("/Window/y", 130L);
    config->Write("/Window/w", 640L);
    config->Write("/Window/h", 480L);
    Frame *frame = Open();
    if (Display_HasWindowManager())
    {
        // Maximized once placed, so that un-maximizing gives the stored geometry back.
        EXPECT_TRUE(Events_FlushUntil([frame] { return frame->IsMaximized(); }));
        EXPECT_TRUE(Events_FlushUntil([frame] { return frame->m_geometry.m_maximized; }));
        // The new size comes in its own event, after the state.
        EXPECT_TRUE(Events_FlushUntil([frame] { return frame->GetSize().x > 640; })) << frame->GetSize().x;
        frame->Maximize(false);
        EXPECT_TRUE(Events_FlushUntil([frame] { return !frame->IsMaximized() && !frame->m_geometry.m_maximized; }));
        EXPECT_TRUE(Events_FlushUntil([frame] { return frame->GetSize() == wxSize(640, 480); }));
        EXPECT_EQ(frame->GetSize(), wxSize(640, 480));
        EXPECT_EQ(frame->GetPosition(), wxPoint(120, 130));
        frame->Maximize(true);
        EXPECT_TRUE(Events_FlushUntil([frame] { return frame->m_geometry.m_maximized; }));
    }
    else
    {
        // Nothing maximizes a window on a bare display; the state stays as stored.
        EXPECT_TRUE(frame->m_geometry.m_maximized);
    }
    EXPECT_EQ(frame->m_geometry.m_x, 120);
    EXPECT_EQ(frame->m_geometry.m_y, 130);
    EXPECT_EQ(frame->m_geometry.m_w, 640);
    EXPECT_EQ(frame->m_geometry.m_h, 480);
    Close();

    EXPECT_EQ(Read("/Window/Maximized"), 1);
    EXPECT_EQ(Read("/Window/x"), 120);
    EXPECT_EQ(Read("/Window/y"), 130);
    EXPECT_EQ(Read("/Window/w"), 640);
    EXPECT_EQ(Read("/Window/h"), 480);
}

// The files panel gets the program's events only through the frame.
TEST_F(FrameTest, ForwardedEventsReachTheFilesPanel)
{
    TempDir dir;
    Frame *frame = Open();
    frame->m_project.Files_Open({dir.File_Write("a.raw16", 40), dir.File_Write("b.raw8", 10)});
    ASSERT_EQ(frame->m_project.m_files_num, 2u);
    frame->m_project.m_files[0]->m_is_selected = true;
    frame->m_project.m_files[1]->m_is_selected = true;

    wxCommandEvent forward(EVENT_TYPE__FORWARD_TO_WINDOW_FILES, wxID_ANY);
    forward.SetInt(EVENT_TYPE__FILES_UNSELECT);
    forward.SetEventObject(frame->m_window_files);
    frame->m_window_files->GetEventHandler()->ProcessEvent(forward);
    EXPECT_FALSE(frame->m_project.m_files[0]->m_is_selected);
    EXPECT_FALSE(frame->m_project.m_files[1]->m_is_selected);

    // A display update sent down the frame's chain is taken by the frame.
    wxCommandEvent update(EVENT_TYPE__DISPLAY_UPDATE, wxID_ANY);
    update.SetEventObject(&frame->m_menu_process);
    EXPECT_TRUE(frame->GetEventHandler()->ProcessEvent(update));
}

TEST_F(FrameTest, ExitClosesTheFrame)
{
    Frame *frame = Open();
    wxWindowID id = frame->GetId();
    EXPECT_TRUE(frame->ProcessCommand(ID_FILE__EXIT));
    wxTheApp->ProcessIdle();
    EXPECT_EQ(wxWindow::FindWindowById(id), nullptr);
    m_frame = nullptr;
    // The frame wrote its settings on the way out.
    EXPECT_EQ(Read("/Window/w"), 800);
}
