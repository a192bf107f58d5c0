// The GUI test program: the real application object under a virtual display,
// with the configuration in a temporary home and every toolkit assertion turned
// into a test failure instead of a dialog nobody closes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "app/app.h"
#include "base/fatal.h"
#include "dialog_test_support.h"

namespace {

void Assertion_FailTest(const wxString &file, int line, const wxString &func, const wxString &cond,
                        const wxString &msg)
{
    ADD_FAILURE_AT(file.utf8_str(), line) << "toolkit assertion in " << func << ": " << cond << " " << msg;
}

// Consulted after the tests' own hooks: a modal dialog that no test expected fails
// the test and is cancelled, instead of waiting for a click until the time limit.
class UnexpectedDialog_Cancel : public wxModalDialogHook
{
protected:
    int Enter(wxDialog *dialog) override
    {
        if (ModalScript::IsAnyLive())
            return wxID_NONE;
        ADD_FAILURE() << "modal dialog \"" << dialog->GetTitle() << "\" shown with nothing to answer it";
        return wxID_CANCEL;
    }
    void Exit(wxDialog *) override {}
};

// A child that a death test starts by running this program again shares its
// parent's home; only the program that made the home removes it.
bool Home_MakeTemporary(std::string &home)
{
    if (const char *inherited = std::getenv("KELVORAN_TEST_HOME"))
    {
        home = inherited;
        return false;
    }
    char path[] = "/tmp/kelvoran-gui-test-XXXXXX";
    if (!mkdtemp(path))
        std::abort();
    home = path;
    setenv("KELVORAN_TEST_HOME", path, 1);
    setenv("HOME", path, 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    std::string home;
    const bool home_owned = Home_MakeTemporary(home);

    wxApp::SetInstance(new App);
    if (!wxEntryStart(argc, argv))
        return 2;
    // Toolkit messages go to standard error: a log box would wait for a click.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    if (!wxTheApp->CallOnInit())
        return 2;
    // No modal box may wait for a click in a test.
    Error_FatalBoxHookSet(nullptr);
    wxSetAssertHandler(Assertion_FailTest);
    UnexpectedDialog_Cancel unexpected_dialogs;
    unexpected_dialogs.Register();
    // The virtual pointer starts in the middle of the screen, over whatever frame a
    // test shows there, and its crossings would write into status bars the tests
    // read; tests that need the mouse send their own events.
    const wxSize screen = wxGetDisplaySize();
    wxUIActionSimulator().MouseMove(screen.x - 1, screen.y - 1);
    wxYield();

    const int result = RUN_ALL_TESTS();
    unexpected_dialogs.Unregister();

    if (wxWindow *top = wxTheApp->GetTopWindow())
        top->Destroy();
    wxTheApp->ProcessIdle();
    wxTheApp->OnExit();
    wxEntryCleanup();
    if (home_owned)
    {
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
    return result;
}
