#include <gtest/gtest.h>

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
        m_bar = g_status_bar;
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

    // Widths follow the bar's height on every size event.
    const int heights[] = {20, 31};
    for (const int wanted : heights)
    {
        m_bar->SetSize(wxSize(600, wanted));
        const int h = m_bar->GetClientSize().y;
        wxSizeEvent size(m_bar->GetSize(), m_bar->GetId());
        size.SetEventObject(m_bar);
        m_bar->GetEventHandler()->ProcessEvent(size);
        EXPECT_EQ(m_bar->GetStatusWidth(0), 4 * h);
        EXPECT_EQ(m_bar->GetStatusWidth(1), 6 * h);
        EXPECT_EQ(m_bar->GetStatusWidth(2), 7 * h);
        EXPECT_EQ(m_bar->GetStatusWidth(3), -1);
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
