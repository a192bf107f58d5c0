#pragma once

#include <cstdint>

#include "dialogs/dialog_with_buttons.h"

class wxCheckBox;
class wxTextCtrl;

// Asks where to insert silent samples into, or remove samples from, the selected
// waves of a file, and how many. When the waves share one length it shows it,
// bounds the offset by it and takes -1 as a shorthand (WAVE_SAMPLES__ALL): the end
// for an insertion offset, all that remain for a removal count. "Ok" is refused
// while a field is unusable or the count is 0. The opener applies the result.
class DialogSamples : public DialogWithButtons
{
public:
    DialogSamples(wxWindow *parent, const wxString &title, bool is_insert);

    // Prepares the fields and runs the modal loop; true when it ended with "Ok".
    bool ShowModal_Samples(bool is_samples_num_known, uint64_t samples_num_total);
    void Values_FromControls();

    bool m_is_insert;
    bool m_is_samples_num_known = false;
    uint64_t m_samples_num_total = 0;
    uint64_t m_offset = 0;
    uint64_t m_count = 0;
    bool m_update_file_info = true;
    bool m_is_valid = false;
    wxTextCtrl *m_text_samples_total = nullptr;
    wxTextCtrl *m_text_offset = nullptr;
    wxTextCtrl *m_text_count = nullptr;
    wxCheckBox *m_check_update_file_info = nullptr;

private:
    void OnOk(wxCommandEvent &event);
    void OnText(wxCommandEvent &event);

    wxDECLARE_EVENT_TABLE();
};
