#pragma once

#include <cstdint>

#include "dialogs/dialog_with_buttons.h"

class wxTextCtrl;

// Asks how much memory, in MB, the undo steps may hold. 0 is accepted: nothing
// can be undone then. "Ok" is refused while the field holds no whole number.
class DialogUndoMemory : public DialogWithButtons
{
public:
    explicit DialogUndoMemory(wxWindow *parent);

    // Shows `mb`, runs the modal loop; true when it ended with "Ok", `mb` then
    // holding the new value.
    bool ShowModal_Budget(uint64_t &mb);
    void Value_FromControl();

    uint64_t m_mb = 0;
    bool m_is_valid = false;
    wxTextCtrl *m_text_mb = nullptr;

private:
    void OnOk(wxCommandEvent &event);
    void OnText(wxCommandEvent &event);

    wxDECLARE_EVENT_TABLE();
};
