#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/frame.h"
#include "app/status_bar.h"
#include "gui_test_support.h"

namespace {

class StatusBarTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Config_Reset();
        m_frame = Frame_CreateShown();
        m_bar = dynamic_cast<StatusBar *>(m_frame->GetStatusBar());
        ASSERT_NE(m_bar, nullptr);
    }
    void TearDown() override { Frame_Destroy(m_frame); }

    Frame *m_frame = nullptr;
    StatusBar *m_bar = nullptr;
};

} // namespace

TEST_F(StatusBarTest, IsTheFramesBarWithFourFieldsSizedByItsHeight)
{
    EXPECT_EQ(m_frame->GetStatusBar(), m_bar);
    EXPECT_EQ(m_bar->GetName(), "statusBar");
    EXPECT_TRUE(m_bar->HasFlag(wxST_SIZEGRIP));
    ASSERT_EQ(m_bar->GetFieldsCount(), int(STATUSBAR_WINDOWS));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_bar->GetStatusText(i), "");

    // Widths follow the bar's height on every size event, 4 h, 6 h and 7 h, but
    // never narrower than the texts the frame gave the first three fields.
    const int text_0 = m_bar->GetTextExtent("Analyze selected waves' max-min amplitude levels").x;
    const int text_1 = m_bar->GetTextExtent("*999,999,999,999").x;
    const int text_2 = m_bar->GetTextExtent("Playing 99:59:59.999").x;
    const int heights[] = {20, 31, 100};
    for (const int wanted : heights)
    {
        m_bar->SetSize(wxSize(600, wanted));
        const int h = m_bar->GetClientSize().y;
        wxSizeEvent size(m_bar->GetSize(), m_bar->GetId());
        size.SetEventObject(m_bar);
        m_bar->GetEventHandler()->ProcessEvent(size);
        EXPECT_EQ(m_bar->GetStatusWidth(0), std::max(4 * h, text_0 + 2 * m_bar->GetBorderX() + 12)) << h;
        EXPECT_EQ(m_bar->GetStatusWidth(1), std::max(6 * h, text_1 + 2 * m_bar->GetBorderX() + 12)) << h;
        EXPECT_EQ(m_bar->GetStatusWidth(2), std::max(7 * h, text_2 + 2 * m_bar->GetBorderX() + 12)) << h;
        EXPECT_EQ(m_bar->GetStatusWidth(3), -1);
    }
}

// On screen the longest time and menu help fit whole into field 0, and the
// longest play time into field 2: the field's rectangle holds the text with room
// to spare on both sides.
TEST_F(StatusBarTest, FieldsHoldTheirLongestTextsWhole)
{
    ASSERT_TRUE(Events_FlushUntil([this] { return m_bar->GetClientSize().y > 0; }));
    const struct
    {
        int field;
        wxString text;
    } cases[] = {{0, "00:00:01.503"},
                 {0, "Analyze selected waves' max-min amplitude levels"},
                 {1, "*999,999,999,999"},
                 {2, "Playing 99:59:59.999"}};
    for (const auto &c : cases)
    {
        wxRect rect;
        ASSERT_TRUE(m_bar->GetFieldRect(c.field, rect));
        EXPECT_GE(rect.width, m_bar->GetTextExtent(c.text).x + 2 * m_bar->GetBorderX() + 8) << c.text;
    }
}

TEST_F(StatusBarTest, PrintfFormatsIntoTheFieldAndCutsAt1023)
{
    StatusBar_Printf(m_bar, 1, "%c%s", '*', "072,000");
    EXPECT_EQ(m_bar->GetStatusText(1), "*072,000");
    StatusBar_Printf(m_bar, 3, "%s", "100% sure");
    EXPECT_EQ(m_bar->GetStatusText(3), "100% sure");

    const std::string text(1500, 'x');
    StatusBar_Printf(m_bar, 2, "%s", text.c_str());
    EXPECT_EQ(m_bar->GetStatusText(2), wxString(std::string(1023, 'x')));
}

// The field index is checked after formatting and before any use of the bar:
// an index of 4 (or a negative one) ends the program.
TEST_F(StatusBarTest, FieldIndexOutOfRangeIsFatal)
{
    for (const int wnd_ix : {4, -1})
    {
        StatusBar *bar = m_bar;
        const ChildResult result = Child_Run([bar, wnd_ix] { StatusBar_Printf(bar, uint32_t(wnd_ix), "%s", "x"); });
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.output.rfind("Assertion failed: 'wnd_ix < STATUSBAR_WINDOWS', file \"", 0), 0u)
            << result.output;
    }
}
