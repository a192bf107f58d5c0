// The GUI test program: the real application object under a virtual display,
// with the configuration in a temporary home and every toolkit assertion turned
// into a test failure instead of a dialog nobody closes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/window.h>

#include "app/app.h"
#include "base/fatal.h"

namespace {

void Assertion_FailTest(const wxString &file, int line, const wxString &func, const wxString &cond,
                        const wxString &msg)
{
    ADD_FAILURE_AT(file.utf8_str(), line) << "toolkit assertion in " << func << ": " << cond << " " << msg;
}

void Home_MakeTemporary()
{
    char home[] = "/tmp/kelvoran-gui-test-XXXXXX";
    if (!mkdtemp(home))
        std::abort();
    setenv("HOME", home, 1);
    setenv("XDG_CONFIG_HOME", (std::string(home) + "/.config").c_str(), 1);
}

} // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    Home_MakeTemporary();

    wxApp::SetInstance(new App);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        return 2;
    // No modal box may wait for a click in a test.
    Error_FatalBoxHookSet(nullptr);
    wxSetAssertHandler(Assertion_FailTest);

    const int result = RUN_ALL_TESTS();

    if (wxWindow *top = wxTheApp->GetTopWindow())
        top->Destroy();
    wxTheApp->ProcessIdle();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
