#pragma once

#include <cstdint>

#include <wx/colour.h>
#include <wx/dialog.h>
#include <wx/sizer.h>

class wxTextCtrl;

// The base of the program's modal dialogs: one look for all of them. Controls are
// paired with a text label in box sizers, an "Ok"/"Cancel" row sits under the
// content, entry fields are tinted by whether they hold a usable value, and the
// readers turn a field's text into a number (the parsing itself is in the core).
// "Ok" is the default button, so Return in a field applies the dialog, and
// Escape cancels. With wxHELP among the buttons, a "?" button and F1 send the
// dialog a help event. Otherwise the buttons end the modal loop through the
// toolkit's standard handling unless a subclass intercepts them.
class DialogWithButtons : public wxDialog
{
public:
    // `buttons` takes the message-box flags wxOK, wxCANCEL and wxHELP.
    DialogWithButtons(wxWindow *parent, const wxString &title, int orientation, const wxString &name,
                      long buttons = wxOK | wxCANCEL, long style = wxDEFAULT_DIALOG_STYLE);
    ~DialogWithButtons() override;

    // Once, after m_sizer_content is filled: adds the button row and fits the
    // dialog to what its content needs. `border` goes around the content.
    void Layout_Finish(int border);

    // Wrap an existing control with a new label in a new box sizer handed back
    // through `new_sizer`; `flag` and `border` apply to the pair's outer sides.
    // Above: label over control, both centred, 4 pixels apart.
    bool CreateSizer_LabelAbove(wxBoxSizer **new_sizer, wxWindow *ctrl, const wxString &label, int flag,
                                int border);
    // Left: the label takes the spare width, so controls in a column line up at the
    // right; the control's minimum height grows by 6.
    bool CreateSizer_LabelLeft(wxBoxSizer **new_sizer, wxWindow *ctrl, const wxString &label, int flag,
                               int border);
    // The same around a new single-line text control that takes the Enter key
    // itself; `ctrl` (when not null) receives the control.
    bool CreateTextCtrl_LabelAbove(wxBoxSizer **new_sizer, wxTextCtrl **ctrl, const wxString &label, int flag,
                                   int border, wxWindowID id);
    bool CreateTextCtrl_LabelLeft(wxBoxSizer **new_sizer, wxTextCtrl **ctrl, const wxString &label, long style,
                                  int flag, int border, wxWindowID id);

    void Ctrl_MarkValid(wxWindow *ctrl, bool valid);
    // For fields that only show a value.
    void Ctrl_MarkReadOnly(wxWindow *ctrl);

    // The field readers; see base/value_text.h for what each accepts and what it
    // leaves in `val` on a refusal.
    bool GetValue_UInt(wxTextCtrl *ctrl, uint32_t *val);
    bool GetValue_Double(wxTextCtrl *ctrl, double *val, bool zero_allowed);
    bool GetValue_UInt64(wxTextCtrl *ctrl, uint64_t *val);

    wxColour m_colour_valid;
    wxColour m_colour_invalid;
    wxColour m_colour_read_only;
    wxBoxSizer *m_sizer_content;
    int m_button_width = 100;
    int m_button_height = 24;
    int m_buttons_gap = 70;
    wxSize m_text_ctrl_size = wxDefaultSize; // subclasses may set it before creating text controls
    long m_buttons;
    wxBoxSizer *m_sizer_top;
    wxBoxSizer *m_sizer_buttons;
};
