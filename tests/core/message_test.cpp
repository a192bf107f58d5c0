/*
 * Checks how formatted messages reach the installed sink or standard error, how a failed debug
 * check reports to its hook and lets execution continue, and how fatal errors end the process with
 * code 1. Sinks and hooks are process-wide, so tests that replace one directly put the previous
 * one back, while the fatal tests run in a child process.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "base/debug_check.h"
#include "base/fatal.h"
#include "base/message.h"
#include "test_support.h"

TEST(Message, EachFunctionHandsItsLevelAndTextToTheSink)
{
    MessageCapture capture;
    Message_Notify("saved %d", 1);
    Message_Warning("no waves selected");
    // The percent sign sits in an argument, so it must come through as plain text.
    Message_Error("can't open file :  \"%s\"", "/tmp/100%.wav");
    Message_ProgramError("%s", "odd");
    const std::vector<MessageCapture::Entry> expected = {
        {MessageLevel::Notify, "saved 1"},
        {MessageLevel::Warning, "no waves selected"},
        {MessageLevel::Error, "can't open file :  \"/tmp/100%.wav\""},
        {MessageLevel::ProgramError, "odd"},
    };
    EXPECT_EQ(capture.Entries(), expected);
}

TEST(Message, TextHasNoLengthLimit)
{
    MessageCapture capture;
    const std::string long_text(5000, 'x');
    // The closing bar shows that the end of the text was not cut off.
    Message_Warning("%s|", long_text.c_str());
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].text, long_text + "|");
}

TEST(Message, WithoutSinkGoesToStandardError)
{
    MessageSink previous = Message_SinkSet(nullptr);
    testing::internal::CaptureStderr();
    Message_Error("disk %s", "full");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: disk full\n");
    Message_SinkSet(previous);
}

TEST(DebugCheck, ReportsThroughHookAndGoesOn)
{
    std::string seen;
    // The hook refers to a local string, so it must be replaced before this test returns.
    DebugCheckHook previous = Debug_CheckHookSet([&](const char *expression, const char *, int) { seen = expression; });
    int m_references_count = -1;
    CHECK_DEBUG(m_references_count >= 0);
    // This condition holds; a wrong report would overwrite the text seen from the check before it.
    CHECK_DEBUG(m_references_count < 0);
    Debug_CheckHookSet(previous);
    EXPECT_EQ(seen, "m_references_count >= 0");
}

// Death tests match on standard error; the fatal text goes to standard output.
static void StandardOutput_ToError()
{
    dup2(STDERR_FILENO, STDOUT_FILENO);
}

TEST(FatalDeathTest, AssertPrintsExpressionFileAndLineThenExitsWithOne)
{
    // The assertion must stay on the line directly below, since the expected line number is
    // counted from here.
    const int line = __LINE__ + 1;
    auto fail = [] { int wnd_ix = 4; ASSERT_FATAL(wnd_ix < 4); };
    const std::string expected =
        "Assertion failed: 'wnd_ix < 4', file \"" + std::string(__FILE__) + "\", line " + std::to_string(line);
    EXPECT_EXIT(
        {
            StandardOutput_ToError();
            fail();
        },
        testing::ExitedWithCode(1), "^" + Regex_Escape(expected) + "$");
}

TEST(FatalDeathTest, TextGoesUnchangedToStandardOutputThenTheHookThenExit)
{
    // Standard output is not redirected here, so the anchored pattern matches the hook's text
    // alone.
    EXPECT_EXIT(
        {
            Error_FatalBoxHookSet([](const std::string &text) {
                std::fprintf(stderr, "box<%s>", text.c_str());
            });
            Error_Fatal("bad %s", "100% wrong");
        },
        testing::ExitedWithCode(1), "^box<bad 100% wrong>$");
}
