/*
 * Turns two text fields and a check box into the offset, the count and the flag for inserting or
 * removing samples. ShowModal_Samples presets the controls, reads them once and runs the modal
 * loop. Each later edit, and "Ok" itself, go through Values_FromControls, which has
 * SamplesFields_Read judge both texts in one call and keeps the verdict in m_is_valid. The
 * constructor's m_is_insert decides labels, presets and hints alike. The results stay in public
 * members, to be used only when ShowModal_Samples returned true.
 */
#include "dialogs/dialog_samples.h"

#include <cinttypes>

#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "data/samples_fields.h"
#include "dialogs/alert_sound.h"
#include "dialogs/ctrl_fit.h"
#include "dialogs/field_hint.h"

namespace {

// What each field takes, as its tooltip says it: "-1" only where the selected
// waves share one length, and the offset no further than that length.
wxString Hint_Offset(bool is_insert, bool is_samples_num_known, uint64_t samples_num_total)
{
    if (!is_samples_num_known)
        return "a whole number of 0 or more, in digits only";
    if (is_insert)
        return wxString::Format("-1 for the end, or a whole number from 0 to %" PRIu64, samples_num_total);
    return wxString::Format("a whole number from 0 to %" PRIu64, samples_num_total);
}

wxString Hint_Count(bool is_insert, bool is_samples_num_known)
{
    // "All that remain" makes sense for a removal only, and can be worked out only from a known
    // length.
    if (!is_insert && is_samples_num_known)
        return "-1 for all that remain, or a whole number, in digits only";
    return "a whole number, in digits only";
}

} // namespace

wxBEGIN_EVENT_TABLE(DialogSamples, DialogWithButtons)
    EVT_BUTTON(wxID_OK, DialogSamples::OnOk)
    EVT_TEXT(wxID_ANY, DialogSamples::OnText)
wxEND_EVENT_TABLE()

DialogSamples::DialogSamples(wxWindow *parent, const wxString &title, bool is_insert)
    : DialogWithButtons(parent, title, wxVERTICAL, "DialogSamples", wxOK | wxCANCEL, wxDEFAULT_DIALOG_STYLE),
      m_is_insert(is_insert)
{
    // The helpers below read this size when they create a field, so it has to be set first.
    m_text_ctrl_size = wxSize(100, 16);

    wxBoxSizer *sizer_total = nullptr;
    wxBoxSizer *sizer_offset = nullptr;
    wxBoxSizer *sizer_count = nullptr;
    CreateTextCtrl_LabelLeft(&sizer_total, &m_text_samples_total, "Total samples in the wave :", wxTE_READONLY,
                             wxALL, 10, wxID_ANY);
    CreateTextCtrl_LabelLeft(&sizer_offset, &m_text_offset, is_insert ? "Offset (-1 - at file end) :" : "Offset :",
                             0, wxALL, 10, wxID_ANY);
    CreateTextCtrl_LabelLeft(&sizer_count, &m_text_count,
                             is_insert ? "Samples number to insert :"
                                       : "Samples number to remove (-1 - all which remain) :",
                             0, wxALL, 10, wxID_ANY);

    for (wxTextCtrl *field : {m_text_samples_total, m_text_offset, m_text_count})
        Ctrl_GrowToBest(field);

    // This filter lets a minus sign through, which -1 needs, but also characters such as a decimal
    // point. It only limits typing; SamplesFields_Read still has to judge the text.
    m_text_offset->SetValidator(wxTextValidator(wxFILTER_NUMERIC));
    m_text_count->SetValidator(wxTextValidator(wxFILTER_NUMERIC));

    // The check box is made after the text fields, and OnText relies on that: as long as this
    // pointer is null, some control is still missing.
    m_check_update_file_info = new wxCheckBox(this, wxID_ANY, "Update file information", wxDefaultPosition,
                                              wxDefaultSize, 0, wxDefaultValidator, "check");

    m_sizer_content->Add(sizer_total, 1, wxEXPAND, 0);
    m_sizer_content->Add(sizer_offset, 1, wxEXPAND, 0);
    m_sizer_content->Add(sizer_count, 1, wxEXPAND, 0);
    m_sizer_content->Add(m_check_update_file_info, 1, wxALIGN_CENTER_HORIZONTAL, 0);
    Layout_Finish(0);
}

bool DialogSamples::ShowModal_Samples(bool is_samples_num_known, uint64_t samples_num_total)
{
    m_is_samples_num_known = is_samples_num_known;
    if (is_samples_num_known)
    {
        m_samples_num_total = samples_num_total;
        m_text_samples_total->ChangeValue(wxString::Format("%" PRIu64, samples_num_total));
    }
    // An insertion starts with the offset at the end and an open count, a removal with an open
    // offset and everything after it. ChangeValue sends no text event, so the fields are read by
    // the explicit call below, after all of them are set.
    m_text_offset->ChangeValue(m_is_insert ? "-1" : "");
    m_text_count->ChangeValue(m_is_insert ? "" : "-1");
    m_check_update_file_info->SetValue(true);
    Values_FromControls();
    Ctrl_MarkReadOnly(m_text_samples_total);
    return ShowModal() == wxID_OK;
}

void DialogSamples::Values_FromControls()
{
    const SamplesFields fields =
        SamplesFields_Read(m_is_insert, m_is_samples_num_known, m_samples_num_total,
                           m_text_offset->GetValue().utf8_string(), m_text_count->GetValue().utf8_string(), m_offset,
                           m_count);
    Ctrl_MarkValid(m_text_offset, fields.offset_ok);
    // The hint is built anew on each reading because it quotes the current length: with 1000
    // samples an insertion reads "-1 for the end, or a whole number from 0 to 1000".
    Ctrl_InvalidHint_Set(m_text_offset, fields.offset_ok,
                         Hint_Offset(m_is_insert, m_is_samples_num_known, m_samples_num_total));
    Ctrl_MarkValid(m_text_count, fields.count_ok);
    Ctrl_InvalidHint_Set(m_text_count, fields.count_ok, Hint_Count(m_is_insert, m_is_samples_num_known));
    m_update_file_info = m_check_update_file_info->GetValue();
    // The overall verdict is stored apart from the two tints, and it is the only one OnOk asks
    // for.
    m_is_valid = fields.valid;
}

void DialogSamples::OnText(wxCommandEvent &)
{
    // Text events may come while the controls are still being made.
    if (!m_check_update_file_info)
        return;
    Values_FromControls();
}

void DialogSamples::OnOk(wxCommandEvent &event)
{
    // Read once more: the check box may have changed after the last text edit.
    Values_FromControls();
    // Without Skip the event ends here and the dialog stays open with its fields as they are.
    if (!m_is_valid)
    {
        AlertSound_Play();
        return;
    }
    event.Skip();
}
