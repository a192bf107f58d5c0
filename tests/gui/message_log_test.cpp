#include <gtest/gtest.h>

#include <string>

#include "app/frame.h"
#include "app/message_log.h"
#include "app/window_splitter.h"
#include "base/message.h"
#include "gui_test_support.h"

namespace {

class MessageLogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Config_Reset();
        m_frame = Frame_CreateShown();
        m_log = MessageLog_Get();
        ASSERT_NE(m_log, nullptr);
        ASSERT_EQ(m_log->GetParent(), static_cast<wxWindow *>(m_frame->m_splitter_2));
    }
    void TearDown() override { Frame_Destroy(m_frame); }

    // The background of the first character of the line that starts at `position`.
    wxColour Background_At(long position)
    {
        wxRichTextAttr attr;
        EXPECT_TRUE(m_log->GetStyle(position, attr));
        return attr.GetBackgroundColour();
    }

    int ViewStart_Y()
    {
        int x = 0;
        int y = 0;
        m_log->GetViewStart(&x, &y);
        return y;
    }

    Frame *m_frame = nullptr;
    MessageLog *m_log = nullptr;
};

} // namespace

TEST_F(MessageLogTest, ControlHasTheLogsPropertiesAndBaseStyle)
{
    EXPECT_EQ(m_log->GetName(), "text");
    EXPECT_TRUE(m_log->HasFlag(wxTE_MULTILINE));
    EXPECT_TRUE(m_log->HasFlag(wxTE_READONLY));
    EXPECT_EQ(MESSAGE_LOG_COLOUR_BASE, wxColour(192, 192, 192));
    EXPECT_EQ(m_log->GetBackgroundColour(), wxColour(192, 192, 192));
    EXPECT_EQ(m_log->GetBasicStyle().GetBackgroundColour(), wxColour(192, 192, 192));
    EXPECT_EQ(m_log->GetBasicStyle().GetFontSize(), 10);
}

// Each level appends its own line, tinted by the level only.
TEST_F(MessageLogTest, EachLevelAppendsItsLineWithItsTint)
{
    struct Case
    {
        void (*send)(const char *, ...);
        wxColour background;
    };
    const Case cases[] = {
        {Message_Notify, wxColour(176, 224, 176)},
        {Message_Warning, wxColour(208, 208, 160)},
        {Message_Error, wxColour(224, 176, 176)},
        {Message_ProgramError, wxColour(208, 160, 208)},
    };
    for (const Case &c : cases)
    {
        const long start = m_log->GetLastPosition();
        c.send("no waves selected");
        EXPECT_EQ(m_log->GetRange(start, m_log->GetLastPosition()), "no waves selected\n");
        EXPECT_EQ(Background_At(start), c.background);
        EXPECT_EQ(Background_At(start + 16), c.background);
    }
}

TEST_F(MessageLogTest, PercentSignsInArgumentsShowUnchanged)
{
    const long start = m_log->GetLastPosition();
    Message_Error("File::Save () :  can't open file :  \"%s\"", "/tmp/50%d %s%%.wav");
    EXPECT_EQ(m_log->GetRange(start, m_log->GetLastPosition()),
              "File::Save () :  can't open file :  \"/tmp/50%d %s%%.wav\"\n");
}

TEST_F(MessageLogTest, LongMessagesAreWhole)
{
    const std::string text(3000, 'w');
    const long start = m_log->GetLastPosition();
    Message_Warning("%s|end", text.c_str());
    EXPECT_EQ(m_log->GetRange(start, m_log->GetLastPosition()), wxString(text + "|end\n"));
}

// A notification brings the end of the log into view; the other levels follow
// the end while it is in view and otherwise leave the view where the user put it.
TEST_F(MessageLogTest, NotifyScrollsToTheEndOtherLevelsFollowIt)
{
    for (int i = 0; i < 200; ++i)
        Message_Warning("line %d", i);
    Events_Flush();
    m_log->Scroll(0, 0);
    ASSERT_EQ(ViewStart_Y(), 0);

    for (void (*send)(const char *, ...) : {Message_Warning, Message_Error, Message_ProgramError})
    {
        send("no waves selected");
        EXPECT_EQ(ViewStart_Y(), 0);
    }

    Message_Notify("no waves selected");
    const int y = ViewStart_Y();
    EXPECT_GT(y, 0);
    // The end is in view: scrolling further does not move.
    m_log->Scroll(0, 1000000);
    EXPECT_EQ(ViewStart_Y(), y);

    // With the end in view, a warning comes into view too.
    for (int i = 0; i < 20; ++i)
        Message_Warning("why nothing was done %d", i);
    Events_Flush();
    EXPECT_GT(ViewStart_Y(), y);
    EXPECT_TRUE(m_log->IsPositionVisible(m_log->GetLastPosition()));
}
