#pragma once

class wxString;
class wxWindow;

// The tint of an unusable field says that something is wrong, not what the field
// wants: while the field is invalid its tooltip says it, and once the field is
// valid again the tooltip goes.
void Ctrl_InvalidHint_Set(wxWindow *ctrl, bool valid, const wxString &why);

// What the number fields take, as their tooltips say it.
constexpr const char *FIELD_HINT__WHOLE_NUMBER = "a whole number from 1 to 4294967295";
