/*
 * These tests check how a two-pane splitter stores its sash position, applies it to the window and
 * keeps it in the configuration. LoneSplitter gives a test a bare splitter with two panels. The
 * usual path is Setup to fill the state, SetSize, Apply to put that state on the window, then a
 * wait for the events before anything is measured. Later resizes or drags change the stored
 * position, which is compared with the live sash. Calls that end the program run through
 * Child_Run, which reports their exit status and output.
 */
#include <gtest/gtest.h>

#include <wx/config.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "app/frame.h"
#include "app/window_splitter.h"
#include "gui_test_support.h"
#include "test_support.h"
#include "view/display.h"

namespace {

// A splitter alone in a frame of its own, with two plain panes.
class LoneSplitter
{
public:
    LoneSplitter()
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "splitter", wxPoint(10, 10), wxSize(400, 300));
        m_splitter = new WindowSplitter(m_frame, "test");
        m_pane_1 = new wxPanel(m_splitter);
        m_pane_2 = new wxPanel(m_splitter);
    }
    // A top-level window is only queued by Destroy; the idle pass then deletes it. Without that
    // pass the frame would still exist when the next test starts.
    ~LoneSplitter()
    {
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
    }

    // The destructor destroys only this frame. The splitter and both panes are its descendants and
    // go with it, so they must not be deleted separately.
    wxFrame *m_frame;
    WindowSplitter *m_splitter;
    wxPanel *m_pane_1;
    wxPanel *m_pane_2;
};

} // namespace

TEST(WindowSplitter, NameSelectsTheConfigurationGroup)
{
    LoneSplitter lone;
    EXPECT_EQ(lone.m_splitter->m_config_group, "splitter_test");
    lone.m_splitter->Name_Set("1");
    EXPECT_EQ(lone.m_splitter->m_config_group, "splitter_1");
    lone.m_splitter->Name_Set("Az_09");
    EXPECT_EQ(lone.m_splitter->m_config_group, "splitter_Az_09");

    // The window name stays "splitter" through each Name_Set; only the configuration group
    // changes.
    EXPECT_EQ(lone.m_splitter->GetName(), "splitter");
    EXPECT_TRUE(lone.m_splitter->HasFlag(wxSP_3D));
    EXPECT_TRUE(lone.m_splitter->HasFlag(wxSP_LIVE_UPDATE));
    EXPECT_TRUE(lone.m_splitter->HasFlag(wxCLIP_CHILDREN));
    // The state before Setup.
    WindowSplitter *fresh = new WindowSplitter(lone.m_frame, "x");
    // This second splitter is a child of the same frame, so the fixture's destructor removes it
    // too.
    EXPECT_FALSE(fresh->m_split_direction);
    EXPECT_FALSE(fresh->m_is_split);
    EXPECT_FALSE(fresh->m_active_window);
    EXPECT_FALSE(fresh->m_from_end);
    EXPECT_EQ(fresh->m_splitter_pos, 100);
}

TEST(WindowSplitter, NameWithOtherCharactersIsFatal)
{
    LoneSplitter lone;
    WindowSplitter *splitter = lone.m_splitter;
    // A hyphen, a space and a non-ASCII character given as two UTF-8 bytes. The underscore and
    // digits of "Az_09" are accepted in the test above.
    for (const char *name : {"a-b", "a b", "\xC3\xA9"})
    {
        const ChildResult result = Child_Run([splitter, name] { splitter->Name_Set(wxString::FromUTF8(name)); });
        EXPECT_EQ(result.exit_status, 1) << name;
        // This message carries no file name, so the whole output can be compared. The assertion
        // messages further down go on with a path, so only their beginning is checked.
        EXPECT_EQ(result.output, "WindowSplitter::Name_Set () :  string is not alphanum") << name;
    }
}

TEST(WindowSplitter, ConfigurationRoundTripUnderTheCurrentPath)
{
    Config_Reset();
    wxConfigBase *config = wxConfigBase::Get();
    LoneSplitter lone;
    WindowSplitter *splitter = lone.m_splitter;
    // The arguments after the panes are split direction, is split, from end, position and active
    // window. The values read back below confirm this order.
    splitter->Setup(lone.m_pane_1, lone.m_pane_2, true, true, true, 200, false);

    // The group is created below whatever path is current, and both load and save must leave that
    // path as they found it.
    config->SetPath("/Window");
    splitter->Config_Load(*config);
    EXPECT_EQ(config->GetPath(), "/Window");
    // A first load records the state of Setup.
    EXPECT_EQ(config->ReadLong("/Window/splitter_test/split_direction", -1), 1);
    // The fallback of -1 tells a missing key from a stored false, which is 0.
    EXPECT_EQ(config->ReadLong("/Window/splitter_test/is_split", -1), 1);
    EXPECT_EQ(config->ReadLong("/Window/splitter_test/active_window", -1), 0);
    EXPECT_EQ(config->ReadLong("/Window/splitter_test/from_end", -1), 1);
    EXPECT_EQ(config->ReadLong("/Window/splitter_test/splitter_pos", -1), 200);

    // Any non-zero value is true.
    config->Write("/Window/splitter_test/active_window", 5L);
    config->Write("/Window/splitter_test/from_end", 0L);
    config->Write("/Window/splitter_test/splitter_pos", 77L);
    config->SetPath("/Window");
    splitter->Config_Load(*config);
    EXPECT_TRUE(splitter->m_active_window);
    EXPECT_FALSE(splitter->m_from_end);
    EXPECT_EQ(splitter->m_splitter_pos, 77);

    // The fields are set directly with no Apply, so the save has to take its values from them and
    // not from the live window.
    splitter->m_splitter_pos = 90;
    splitter->m_is_split = false;
    splitter->Config_Save(*config);
    EXPECT_EQ(config->GetPath(), "/Window");
    EXPECT_EQ(config->ReadLong("/Window/splitter_test/splitter_pos", -1), 90);
    EXPECT_EQ(config->ReadLong("/Window/splitter_test/is_split", -1), 0);
    // The 5 loaded above became a bool, so it is written back as 1.
    EXPECT_EQ(config->ReadLong("/Window/splitter_test/active_window", -1), 1);
}

// Counting from the end keeps the second pane's size; when the splitter becomes
// smaller than that size the stored size shrinks with it.
TEST(WindowSplitter, FromTheEndFollowsTheFarEdge)
{
    LoneSplitter lone;
    WindowSplitter *splitter = lone.m_splitter;
    splitter->Setup(lone.m_pane_1, lone.m_pane_2, true, true, true, 200, false);
    splitter->SetSize(600, 100);
    splitter->Apply();
    Events_Flush();
    EXPECT_EQ(splitter->GetMinimumPaneSize(), 20);
    EXPECT_TRUE(splitter->IsSplit());
    EXPECT_EQ(splitter->GetSplitMode(), wxSPLIT_VERTICAL);
    // With 600 pixels and a second pane of 200 the sash stands at 400.
    EXPECT_EQ(splitter->GetClientSize().x - splitter->GetSashPosition(), 200);

    splitter->SetSize(900, 100);
    // The resize takes effect through events, so the width is awaited before measuring. The sash
    // has then moved from 400 to 700.
    Events_FlushUntil([splitter] { return splitter->GetClientSize().x == 900; });
    EXPECT_EQ(splitter->GetClientSize().x - splitter->GetSashPosition(), 200);
    EXPECT_EQ(splitter->m_splitter_pos, 200);

    // Narrower than the second pane: the first pane keeps its minimum size (the
    // toolkit would centre the sash if asked for 0) and the stored size shrinks.
    splitter->SetSize(150, 100);
    Events_FlushUntil([splitter] { return splitter->GetClientSize().x == 150; });
    EXPECT_EQ(splitter->m_splitter_pos, 150);
    // A stored size of 150 in a width of 150 would put the sash at 0; the minimum pane size moves
    // it to 20. The second pane therefore shows 130 pixels while 150 stays stored.
    EXPECT_EQ(splitter->GetSashPosition(), 20);

    // Dragging stores the size of the second pane.
    splitter->SetSize(800, 100);
    Events_FlushUntil([splitter] { return splitter->GetClientSize().x == 800; });
    EXPECT_TRUE(splitter->OnSashPositionChange(500));
    // Counted from the far edge: 800 - 500 = 300.
    EXPECT_EQ(splitter->m_splitter_pos, 300);
}

// A drag hands over the raw pointer position, past either edge: the stored
// position is that of the nearest edge, and nothing is fatal.
TEST(WindowSplitter, DragPastAnEdgeIsClamped)
{
    LoneSplitter lone;
    WindowSplitter *splitter = lone.m_splitter;
    splitter->Setup(lone.m_pane_1, lone.m_pane_2, true, true, true, 200, false);
    splitter->SetSize(600, 100);
    splitter->Apply();
    Events_FlushUntil([splitter] { return splitter->GetClientSize().x == 600; });
    // 650 is limited to the width of 600, which leaves 600 - 600 = 0 for the second pane. The drag
    // to -40 is limited to 0 and leaves all 600.
    splitter->OnSashPositionChange(650);
    EXPECT_EQ(splitter->m_splitter_pos, 0);
    splitter->OnSashPositionChange(-40);
    EXPECT_EQ(splitter->m_splitter_pos, 600);
}

// While resizes are not tracked (the frame is being shown) the passing sizes move
// the sash but never become the stored size; tracked again, a real resize does.
TEST(WindowSplitter, UntrackedResizesKeepTheStoredSize)
{
    LoneSplitter lone;
    WindowSplitter *splitter = lone.m_splitter;
    splitter->Setup(lone.m_pane_1, lone.m_pane_2, true, true, true, 200, false);
    splitter->Resizes_Track(false);
    splitter->SetSize(600, 100);
    splitter->Apply();
    // Tracked, the width of 2 would cut the stored 200 down, as the resize to 150 does at the end
    // of this test.
    for (const int width : {2, 374, 600})
    {
        splitter->SetSize(width, 100);
        Events_FlushUntil([splitter, width] { return splitter->GetClientSize().x == width; });
        EXPECT_EQ(splitter->m_splitter_pos, 200) << width;
    }
    EXPECT_EQ(splitter->GetClientSize().x - splitter->GetSashPosition(), 200);
    splitter->Resizes_Track(true);
    splitter->SetSize(150, 100);
    Events_FlushUntil([splitter] { return splitter->GetClientSize().x == 150; });
    EXPECT_EQ(splitter->m_splitter_pos, 150);
}

TEST(WindowSplitter, FromTheStartKeepsItsPosition)
{
    LoneSplitter lone;
    WindowSplitter *splitter = lone.m_splitter;
    splitter->Setup(lone.m_pane_1, lone.m_pane_2, false, true, false, 116, false);
    splitter->SetSize(400, 500);
    splitter->Apply();
    Events_Flush();
    EXPECT_EQ(splitter->GetSplitMode(), wxSPLIT_HORIZONTAL);
    EXPECT_EQ(splitter->GetSashPosition(), 116);
    splitter->SetSize(400, 800);
    Events_FlushUntil([splitter] { return splitter->GetClientSize().y == 800; });
    // Counted from the start, the position ignores the new height: the second pane takes all 300
    // added pixels.
    EXPECT_EQ(splitter->GetSashPosition(), 116);
    EXPECT_TRUE(splitter->OnSashPositionChange(150));
    // No subtraction here: the dragged position is stored as it is.
    EXPECT_EQ(splitter->m_splitter_pos, 150);
}

TEST(WindowSplitter, NotSplitShowsTheActiveWindowOnly)
{
    for (const bool active : {false, true})
    {
        LoneSplitter lone;
        WindowSplitter *splitter = lone.m_splitter;
        splitter->Setup(lone.m_pane_1, lone.m_pane_2, false, false, false, 116, active);
        splitter->Apply();
        EXPECT_FALSE(splitter->IsSplit());
        wxPanel *shown = active ? lone.m_pane_2 : lone.m_pane_1;
        wxPanel *hidden = active ? lone.m_pane_1 : lone.m_pane_2;
        // An unsplit wxSplitterWindow holds its single pane as window 1, even when that pane was
        // given to Setup as the second.
        EXPECT_EQ(splitter->GetWindow1(), shown);
        EXPECT_TRUE(shown->IsShown());
        EXPECT_FALSE(hidden->IsShown());
    }
}

TEST(WindowSplitter, StoringAPositionWhileNotSplitIsFatal)
{
    LoneSplitter lone;
    WindowSplitter *splitter = lone.m_splitter;
    splitter->Setup(lone.m_pane_1, lone.m_pane_2, false, false, false, 116, false);
    const ChildResult result = Child_Run([splitter] { splitter->SashPosition_Store(10); });
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.output.rfind("Assertion failed: 'm_is_split', file \"", 0), 0u) << result.output;

    // The splitter must be split now, or the first assertion would end the child before the range
    // check is reached.
    splitter->Setup(lone.m_pane_1, lone.m_pane_2, true, true, true, 100, false);
    splitter->SetSize(300, 100);
    // One pixel past the width of 300. A drag never gets this far, because OnSashPositionChange
    // limits the position first.
    const ChildResult beyond = Child_Run([splitter] { splitter->SashPosition_Store(301); });
    EXPECT_EQ(beyond.exit_status, 1);
    EXPECT_EQ(beyond.output.rfind("Assertion failed: 'window_size >= pos', file \"", 0), 0u) << beyond.output;
}
