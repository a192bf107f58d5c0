/*
 * Lets the user edit one number of megabytes in a modal dialog. ShowModal_Budget puts the caller's
 * value into the field and writes a new one back only after "Ok". Each edit, and "Ok" itself, pass
 * through Value_FromControl, which sets m_is_valid, the tint and the tooltip together.
 */
#include "dialogs/dialog_undo_memory.h"

#include <cinttypes>

#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "dialogs/alert_sound.h"
#include "dialogs/ctrl_fit.h"
#include "dialogs/field_hint.h"

namespace {

// More would not fit the byte count the history keeps.
constexpr uint64_t UNDO_MEMORY__MB_MAX = UINT64_MAX >> 20;

constexpr const char *HINT__MB = "a whole number of MB, 0 for no undo";

} // namespace

wxBEGIN_EVENT_TABLE(DialogUndoMemory, DialogWithButtons)
    EVT_BUTTON(wxID_OK, DialogUndoMemory::OnOk)
    EVT_TEXT(wxID_ANY, DialogUndoMemory::OnText)
wxEND_EVENT_TABLE()

DialogUndoMemory::DialogUndoMemory(wxWindow *parent)
    : DialogWithButtons(parent, "Undo memory", wxVERTICAL, "DialogUndoMemory", wxOK | wxCANCEL, wxDEFAULT_DIALOG_STYLE)
{
    m_text_ctrl_size = wxSize(100, 16);
    wxBoxSizer *sizer = nullptr;
    CreateTextCtrl_LabelLeft(&sizer, &m_text_mb, "Memory for undo (MB) :", 0, wxALL, 10, wxID_ANY);
    Ctrl_GrowToBest(m_text_mb);
    // The filter only limits typing; an empty field or too large a number still has to be caught
    // by Value_FromControl.
    m_text_mb->SetValidator(wxTextValidator(wxFILTER_DIGITS));
    m_sizer_content->Add(sizer, 1, wxEXPAND, 0);
    Layout_Finish(0);
}

bool DialogUndoMemory::ShowModal_Budget(uint64_t &mb)
{
    m_text_mb->ChangeValue(wxString::Format("%" PRIu64, mb));
    Value_FromControl();
    if (ShowModal() != wxID_OK)
        return false;
    mb = m_mb;
    return true;
}

void DialogUndoMemory::Value_FromControl()
{
    uint64_t mb = 0;
    // The limit is 2^44 - 1, or 17592186044415 MB. Shifted left by 20 bits it still fits 64 bits,
    // while one more would wrap to 0. A refused number leaves m_mb at the last good one.
    m_is_valid = GetValue_UInt64(m_text_mb, &mb) && mb <= UNDO_MEMORY__MB_MAX;
    if (m_is_valid)
        m_mb = mb;
    Ctrl_MarkValid(m_text_mb, m_is_valid);
    Ctrl_InvalidHint_Set(m_text_mb, m_is_valid, HINT__MB);
}

void DialogUndoMemory::OnText(wxCommandEvent &)
{
    // Text events may come while the control is still being made.
    if (!m_text_mb)
        return;
    Value_FromControl();
}

void DialogUndoMemory::OnOk(wxCommandEvent &event)
{
    Value_FromControl();
    if (!m_is_valid)
    {
        AlertSound_Play();
        return;
    }
    event.Skip();
}
