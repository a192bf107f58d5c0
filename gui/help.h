#pragma once

#include <wx/string.h>

class wxConfigBase;
class wxHtmlHelpController;

// The help book to read: the first that exists of "./help/kelvoran.hhp" (relative
// to the working directory), "../share/kelvoran/help/kelvoran.hhp" relative to the
// directory of `executable_path` (the installed layout) and "help/kelvoran.hhp" in
// `source_dir` (a build run from elsewhere; skipped when empty). With none there,
// "./help/kelvoran.hhp", so that the toolkit's failure names the usual place.
wxString Help_BookFind(const wxString &executable_path, const wxString &source_dir);
// Creates the process-wide help controller and adds the book Help_BookFind gives for
// this program. Whether the book loads is not checked.
void Help_Init();
// Where the help window keeps its layout: `config`, or memory when it is null.
// Before the program's configuration is deleted the window is given memory, so
// that it never writes into the deleted one.
void Help_ConfigUse(wxConfigBase *config);
// Shows the named topic of the book in the help window.
void Help_Display(const wxString &topic);
// The controller; null before Help_Init.
wxHtmlHelpController *Help_GetController();
