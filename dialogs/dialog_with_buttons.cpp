/*
 * Base for dialogs that stack a content area on a row of standard buttons. The constructor only
 * prepares colours and sizers; a derived class then fills m_sizer_content, mostly with the
 * label-and-field helpers, and calls Layout_Finish once at the end to add the buttons and hand the
 * sizers to the window. Reading a field and marking it are separate calls, so the derived class
 * decides which bad fields matter.
 */
#include "dialogs/dialog_with_buttons.h"

#include <algorithm>

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "base/fatal.h"
#include "base/value_text.h"

namespace {

unsigned char Channel_Lower(unsigned char channel, int amount)
{
    // The sum is done in int and clamped, so a dark channel stops at 0: 20 less 40 gives 0, where
    // unsigned char arithmetic would wrap to 236.
    return static_cast<unsigned char>(std::clamp(int(channel) - amount, 0, 255));
}

} // namespace

DialogWithButtons::DialogWithButtons(wxWindow *parent, const wxString &title, int orientation, const wxString &name,
                                     long buttons, long style)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, style, name)
{
    // The colours are taken once, when the dialog is made. Lowering green and blue while keeping
    // red gives a reddish tint of the theme's own background: white (255, 255, 255) becomes (255,
    // 215, 215).
    m_colour_valid = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    m_colour_invalid = wxColour(m_colour_valid.Red(), Channel_Lower(m_colour_valid.Green(), 40),
                                Channel_Lower(m_colour_valid.Blue(), 40), 255);
    m_colour_read_only = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    m_sizer_content = new wxBoxSizer(orientation);
    m_buttons = buttons;
    m_sizer_top = new wxBoxSizer(wxVERTICAL);
    m_sizer_buttons = new wxBoxSizer(wxHORIZONTAL);
}

DialogWithButtons::~DialogWithButtons()
{
    // Before Layout_Finish the sizers belong to nobody else.
    if (GetSizer() != m_sizer_top)
    {
        // Deleting the top sizer also deletes the sizers added to it. Only those not yet added are
        // deleted by hand, otherwise they would be freed twice.
        if (!m_sizer_top->GetItem(m_sizer_content))
            delete m_sizer_content;
        if (!m_sizer_top->GetItem(m_sizer_buttons))
            delete m_sizer_buttons;
        delete m_sizer_top;
    }
}

void DialogWithButtons::Layout_Finish(int border)
{
    if (m_buttons & wxOK)
    {
        auto *button = new wxButton(this, wxID_OK, "Ok", wxDefaultPosition, wxSize(m_button_width, m_button_height),
                                    0, wxDefaultValidator, "button");
        button->SetDefault();
        m_sizer_buttons->Add(button, 0, 0, 0);
        m_sizer_buttons->Add(m_buttons_gap, 0, 0, 0);
    }
    if (m_buttons & wxCANCEL)
    {
        auto *button = new wxButton(this, wxID_CANCEL, "Cancel", wxDefaultPosition,
                                    wxSize(m_button_width, m_button_height), 0, wxDefaultValidator, "button");
        m_sizer_buttons->Add(button, 0, 0, 0);
        // Escape and closing the window now act like the "Cancel" button.
        SetEscapeId(wxID_CANCEL);
    }
    if (m_buttons & wxHELP)
    {
        // GTK has no help button in the title bar: the dialog brings its own, and F1.
        // As narrow as the theme lets a button show its "?".
        auto *button = new wxButton(this, wxID_HELP, "?", wxDefaultPosition, wxSize(-1, m_button_height),
                                    wxBU_EXACTFIT, wxDefaultValidator, "button");
        m_sizer_buttons->Add(m_button_height, 0, 0, 0);
        m_sizer_buttons->Add(button, 0, 0, 0);
        // Turns a click or a key press into the help event the title bar's button would send, so a
        // derived dialog needs only one EVT_HELP handler.
        const auto help = [this](wxCommandEvent &) {
            wxHelpEvent event(wxEVT_HELP, GetId(), wxDefaultPosition, wxHelpEvent::Origin_Keyboard);
            event.SetEventObject(this);
            ProcessWindowEvent(event);
        };
        // The button sends a button event and the accelerator a menu command, both with wxID_HELP,
        // so the same function is bound to each.
        Bind(wxEVT_BUTTON, help, wxID_HELP);
        Bind(wxEVT_MENU, help, wxID_HELP);
        wxAcceleratorEntry f1(wxACCEL_NORMAL, WXK_F1, wxID_HELP);
        SetAcceleratorTable(wxAcceleratorTable(1, &f1));
    }
    m_sizer_top->Add(m_sizer_content, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, border);
    m_sizer_top->Add(m_sizer_buttons, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 13);
    // From here on the window owns the top sizer and everything in it, and the destructor leaves
    // them alone.
    SetSizer(m_sizer_top, true);
    m_sizer_top->SetSizeHints(this);
}

bool DialogWithButtons::CreateSizer_LabelAbove(wxBoxSizer **new_sizer, wxWindow *ctrl, const wxString &label,
                                               int flag, int border)
{
    ASSERT_FATAL(new_sizer);
    ASSERT_FATAL(ctrl);
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    auto *text = new wxStaticText(this, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0, "staticText");
    // The border is split between the two parts. With wxALL and 10, the label gets it above and at
    // the sides, the control below and at the sides, and only the 4 pixels of the spacer lie
    // between them.
    sizer->Add(text, 0, (flag & ~wxBOTTOM) | wxALIGN_CENTER_HORIZONTAL, border);
    sizer->Add(0, 4);
    sizer->Add(ctrl, 0, (flag & ~wxTOP) | wxALIGN_CENTER_HORIZONTAL, border);
    *new_sizer = sizer;
    return true;
}

bool DialogWithButtons::CreateSizer_LabelLeft(wxBoxSizer **new_sizer, wxWindow *ctrl, const wxString &label,
                                              int flag, int border)
{
    ASSERT_FATAL(new_sizer);
    ASSERT_FATAL(ctrl);
    auto *sizer = new wxBoxSizer(wxHORIZONTAL);
    auto *text = new wxStaticText(this, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0, "staticText");
    wxSize size = ctrl->GetMinSize();
    // Adds 3 pixels above and below: a field created 16 high gets a minimum height of 22.
    size.y += 2 * 3;
    ctrl->SetMinSize(size);
    // The label takes all the spare width, so in rows that are expanded to one width the controls
    // line up at the right.
    sizer->Add(text, 1, (flag & ~wxRIGHT) | wxALIGN_CENTER_VERTICAL, border);
    sizer->Add(4, 0);
    sizer->Add(ctrl, 0, (flag & ~wxLEFT) | wxALIGN_CENTER_VERTICAL, border);
    *new_sizer = sizer;
    return true;
}

bool DialogWithButtons::CreateTextCtrl_LabelAbove(wxBoxSizer **new_sizer, wxTextCtrl **ctrl, const wxString &label,
                                                  int flag, int border, wxWindowID id)
{
    ASSERT_FATAL(new_sizer);
    auto *text_ctrl = new wxTextCtrl(this, id, wxEmptyString, wxDefaultPosition, m_text_ctrl_size,
                                     wxTE_PROCESS_ENTER, wxDefaultValidator, "text");
    if (!CreateSizer_LabelAbove(new_sizer, text_ctrl, label, flag, border))
    {
        delete text_ctrl;
        return false;
    }
    if (ctrl)
        *ctrl = text_ctrl;
    return true;
}

bool DialogWithButtons::CreateTextCtrl_LabelLeft(wxBoxSizer **new_sizer, wxTextCtrl **ctrl, const wxString &label,
                                                 long style, int flag, int border, wxWindowID id)
{
    ASSERT_FATAL(new_sizer);
    auto *text_ctrl = new wxTextCtrl(this, id, wxEmptyString, wxDefaultPosition, m_text_ctrl_size,
                                     style | wxTE_PROCESS_ENTER, wxDefaultValidator, "text");
    if (!CreateSizer_LabelLeft(new_sizer, text_ctrl, label, flag, border))
    {
        delete text_ctrl;
        return false;
    }
    // The caller's pointer is filled only after the control exists. A text event sent during
    // creation still finds it null, which is what DialogUndoMemory::OnText tests for.
    if (ctrl)
        *ctrl = text_ctrl;
    return true;
}

void DialogWithButtons::Ctrl_MarkValid(wxWindow *ctrl, bool valid)
{
    ctrl->SetBackgroundColour(valid ? m_colour_valid : m_colour_invalid);
    // A new background colour may not show until the control is repainted, so this asks for it at
    // once.
    ctrl->Refresh(true);
}

void DialogWithButtons::Ctrl_MarkReadOnly(wxWindow *ctrl)
{
    ctrl->SetBackgroundColour(m_colour_read_only);
}

bool DialogWithButtons::GetValue_UInt(wxTextCtrl *ctrl, uint32_t *val)
{
    // Both pointers are required. The verdict is only returned, and tinting the field is left to
    // the caller.
    ASSERT_FATAL(ctrl);
    ASSERT_FATAL(val);
    return Text_ToUInt(ctrl->GetValue().utf8_string(), *val);
}

bool DialogWithButtons::GetValue_Double(wxTextCtrl *ctrl, double *val, bool zero_allowed)
{
    ASSERT_FATAL(ctrl);
    ASSERT_FATAL(val);
    return Text_ToDouble(ctrl->GetValue().utf8_string(), *val, zero_allowed);
}

bool DialogWithButtons::GetValue_UInt64(wxTextCtrl *ctrl, uint64_t *val)
{
    ASSERT_FATAL(ctrl);
    ASSERT_FATAL(val);
    return Text_ToUInt64(ctrl->GetValue().utf8_string(), *val);
}
