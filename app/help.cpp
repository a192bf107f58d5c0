#include "app/help.h"

#include <wx/filename.h>
#include <wx/html/helpctrl.h>

namespace {

// Lives until the process ends.
wxHtmlHelpController *g_help_controller = nullptr;

} // namespace

void Help_Init()
{
    const wxFileName book("./help/kelvoran.hhp");
    g_help_controller = new wxHtmlHelpController(wxHF_DEFAULT_STYLE, nullptr);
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
