#pragma once

#include <wx/string.h>

class wxHtmlHelpController;

// Creates the process-wide help controller and adds the book "./help/kelvoran.hhp"
// (relative to the working directory). Whether the book loads is not checked.
void Help_Init();
// Shows the named topic of the book in the help window.
void Help_Display(const wxString &topic);
// The controller; null before Help_Init.
wxHtmlHelpController *Help_GetController();
