#include "app/help.h"

#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/memconf.h>

namespace {

// Lives until the process ends.
wxHtmlHelpController *g_help_controller = nullptr;
// The help window keeps its layout here for the run. Left to itself the controller
// holds on to the global configuration, which Options > Delete destroys while the
// window may be open: closing the window then wrote into freed memory.
wxMemoryConfig *g_help_config = nullptr;

} // namespace

void Help_Init()
{
    const wxFileName book("./help/kelvoran.hhp");
    g_help_controller = new wxHtmlHelpController(wxHF_DEFAULT_STYLE, nullptr);
    g_help_config = new wxMemoryConfig();
    g_help_controller->UseConfig(g_help_config);
    g_help_controller->AddBook(book, true);
}

void Help_Display(const wxString &topic)
{
    if (g_help_controller)
        g_help_controller->Display(topic);
}

wxHtmlHelpController *Help_GetController()
{
    return g_help_controller;
}
