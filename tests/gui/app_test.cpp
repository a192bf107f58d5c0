/*
 * Runs against the live wxWidgets application: its start-up state, how key events travel up the
 * window tree, the fatal error box and the route of assertions. Code that ends the process runs in
 * a child, whose output and exit status are then examined. Modal boxes are answered by a
 * DialogResponder that must be set up before the box is shown, because showing it blocks.
 */
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/config.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>

#include "app/app.h"
#include "app/frame.h"
#include "base/debug_check.h"
#include "base/fatal.h"
#include "gui_test_support.h"

TEST(App, StartsWithTheKelvoranFrameAndARecordingConfiguration)
{
    EXPECT_EQ(wxTheApp->GetVendorName(), "wxWidgets");
    EXPECT_EQ(wxTheApp->GetAppName(), "Kelvoran");
    wxWindow *top = wxTheApp->GetTopWindow();
    ASSERT_NE(top, nullptr);
    auto *frame = dynamic_cast<Frame *>(top);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), "Kelvoran");
    EXPECT_EQ(frame->GetName(), "frame");
    EXPECT_TRUE(frame->IsShown());

    // Passing false keeps wxWidgets from creating a configuration on demand, so a non-null result
    // means that one had already been installed.
    wxConfigBase *config = wxConfigBase::Get(false);
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(config->IsRecordingDefaults());
    // The configuration lives in the test's temporary home, never the user's.
    EXPECT_TRUE(Config_GetFileName().StartsWith(wxString(getenv("KELVORAN_TEST_HOME")) + "/.config/"));
}

// A key a window leaves alone reaches its parent once, and no further.
TEST(App, FilterEventGivesCharactersOneLevelOfPropagation)
{
    auto *frame = new wxFrame(nullptr, wxID_ANY, "filter");
    auto *parent = new wxPanel(frame);
    auto *child = new wxPanel(parent);
    int parent_chars = 0;
    int frame_chars = 0;
    parent->Bind(wxEVT_CHAR, [&](wxKeyEvent &event) {
        ++parent_chars;
        // Skipping lets the event travel on. Without it the parent would end the propagation
        // itself, and the frame's count of 0 would prove nothing.
        event.Skip();
    });
    frame->Bind(wxEVT_CHAR, [&](wxKeyEvent &event) {
        ++frame_chars;
        event.Skip();
    });

    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = 'q';
    key.SetEventObject(child);
    child->GetEventHandler()->ProcessEvent(key);

    EXPECT_EQ(parent_chars, 1);
    EXPECT_EQ(frame_chars, 0);

    // Other events keep their own propagation: a command goes all the way up.
    int frame_commands = 0;
    frame->Bind(wxEVT_BUTTON, [&](wxCommandEvent &) { ++frame_commands; });
    wxCommandEvent command(wxEVT_BUTTON);
    command.SetEventObject(child);
    child->GetEventHandler()->ProcessEvent(command);
    EXPECT_EQ(frame_commands, 1);

    // Destroying a top-level window is delayed until idle time. Running the idle step here deletes
    // the frame, along with its child windows and the handlers that refer to this test's local
    // counters.
    frame->Destroy();
    wxTheApp->ProcessIdle();
}

TEST(App, FatalBoxIsAModalBoxTitledKelvoranError)
{
    DialogResponder responder;
    responder.Expect([](wxDialog *dialog) -> int {
        auto *box = dynamic_cast<wxMessageDialog *>(dialog);
        EXPECT_NE(box, nullptr);
        // A dialog of another type still gets an answer, so the modal loop ends and the test fails
        // instead of hanging.
        if (!box)
            return wxID_CANCEL;
        EXPECT_EQ(box->GetTitle(), "Kelvoran - error");
        // The %d has to survive as it is, which shows that the message isn't used as a format
        // string.
        EXPECT_EQ(box->GetMessage(), "Assertion failed: 'x', file \"a%d.cpp\", line 7");
        const long style = box->GetMessageDialogStyle();
        EXPECT_TRUE(style & wxOK);
        EXPECT_FALSE(style & wxCANCEL);
        EXPECT_FALSE(style & (wxICON_ERROR | wxICON_WARNING | wxICON_INFORMATION | wxICON_QUESTION));
        return wxID_OK;
    });
    FatalBox_Show("Assertion failed: 'x', file \"a%d.cpp\", line 7");
    EXPECT_EQ(responder.Shown(), 1);
}

// The fatal path in a child: the text goes unchanged to standard output, percent
// signs included, and the process ends with status 1.
TEST(App, FatalErrorWritesItsTextUnchangedAndExitsWithOne)
{
    // The argument holds a percent sign and an s of its own. Formatting the finished text a second
    // time would change it.
    const ChildResult result = Child_Run([] { Error_Fatal("File \"%s\" is broken", "/tmp/100%s sure.wav"); });
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.output, "File \"/tmp/100%s sure.wav\" is broken");

    const ChildResult assertion = Child_Run([] {
        const int wave_ix = 3;
        ASSERT_FATAL(wave_ix < 2);
    });
    EXPECT_EQ(assertion.exit_status, 1);
    // rfind with position 0 matches at the start only, so this is a prefix test. The rest, a path
    // and a line number, is left open.
    EXPECT_EQ(assertion.output.rfind("Assertion failed: 'wave_ix < 2', file \"", 0), 0u) << assertion.output;
}

// The core's soft checks reach the toolkit's assertion handler and execution goes on.
TEST(App, DebugCheckGoesToTheToolkitAssertionHandler)
{
    // The handler is a plain function pointer, so its lambda can't capture locals and has to use
    // statics. They outlive the test, hence the reset before use.
    static wxString s_condition;
    static int s_count;
    s_condition.clear();
    s_count = 0;
    wxAssertHandler_t previous = wxSetAssertHandler(
        [](const wxString &, int, const wxString &, const wxString &cond, const wxString &) {
            s_condition = cond;
            ++s_count;
        });
    const int samples_num = 0;
    CHECK_DEBUG(samples_num > 0);
    // The handler belongs to the whole process, so the previous one is put back before the results
    // are checked.
    wxSetAssertHandler(previous);

    EXPECT_EQ(s_count, 1);
    EXPECT_EQ(s_condition, "samples_num > 0");
}
