/*
 * Sets or clears a field's tooltip; one that already gives the same reason is left alone.
 */
#include "dialogs/field_hint.h"

#include <wx/string.h>
#include <wx/window.h>

void Ctrl_InvalidHint_Set(wxWindow *ctrl, bool valid, const wxString &why)
{
    if (valid)
        ctrl->UnsetToolTip();
    else if (ctrl->GetToolTipText() != why)
        ctrl->SetToolTip(why);
}
