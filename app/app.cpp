#include "app/app.h"

#include <wx/frame.h>
#include <wx/msgdlg.h>

#include "base/debug_check.h"
#include "base/fatal.h"

namespace {

void Toolkit_HooksInstall()
{
    Error_FatalBoxHookSet([](const std::string &text) {
        wxMessageBox(wxString::FromUTF8(text), "Kelvoran - error", wxOK, nullptr);
    });
    Debug_CheckHookSet([](const char *expression, const char *file, int line) {
        wxOnAssert(file, line, "", expression);
    });
}

} // namespace

bool App::OnInit()
{
    SetVendorName("wxWidgets");
    SetAppName("Kelvoran");
    Toolkit_HooksInstall();

    wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "Kelvoran");
    frame->Show(true);
    SetTopWindow(frame);
    return true;
}

int App::OnExit()
{
    return 0;
}
