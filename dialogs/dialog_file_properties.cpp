/*
 * Works on copies of the file's format values and refills the dependent lists from them when the
 * type or subformat changes. The type decides the subformats on offer, and both together decide
 * the rates and bit widths, so the refill runs in that order. Choice events write the selections
 * back to the members, while typing in the rate field only updates the verdict that lets "Ok"
 * through. After the modal loop the members and the typed rate are packed into the result.
 */
#include "dialogs/dialog_file_properties.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/stattext.h>

#include "base/message.h"
#include "dialogs/alert_sound.h"
#include "dialogs/ctrl_fit.h"
#include "dialogs/field_hint.h"
#include "sound/file.h"
#include "sound/file_info_text.h"

namespace {

// The dialog's own standard rates.
const char *const SAMPLE_RATES__STANDARD[] = {"8000", "11025", "16000", "22050", "44100", "48000", "96000"};

const wxSize CONTROL_SIZE(100, 16);

// What the rate field takes, as its tooltip says it: the catalogue's rates.
constexpr const char *HINT__SAMPLE_RATE = "a whole number from 1 to 2147483647 (hexadecimal after \"0x\")";

} // namespace

// One handler serves all the choice controls; it tells them apart by the event's id.
wxBEGIN_EVENT_TABLE(DialogFileProperties, DialogWithButtons)
    EVT_BUTTON(wxID_OK, DialogFileProperties::OnOk)
    EVT_CHOICE(wxID_ANY, DialogFileProperties::OnChoice)
    EVT_TEXT(wxID_ANY, DialogFileProperties::OnText)
wxEND_EVENT_TABLE()

DialogFileProperties::DialogFileProperties(wxWindow *parent, File &file)
    : DialogWithButtons(parent, "File properties", wxVERTICAL, "DialogFileProperties", wxOK | wxCANCEL,
                        wxDEFAULT_DIALOG_STYLE),
      m_file(file)
{
    m_choice_format = new wxChoice(this, wxID_ANY, wxDefaultPosition, CONTROL_SIZE, 0, nullptr, 0,
                                   wxDefaultValidator, "choice");
    m_choice_format_id = m_choice_format->GetId();
    // Types are numbered from 1 and entries from 0, so type 3 is entry 2. The loop ends with i one
    // past the last type, the upper bound asserted below.
    int32_t i = 1;
    for (const char *name = nullptr; File::Format_GetName(i, &name); ++i)
        m_choice_format->Append(name);

    // The populate methods read these members, so they are set before the first dependent list is
    // filled.
    m_format = m_file.m_info.format;
    m_subformat = m_file.m_info.subformat;
    m_sample_rate = m_file.m_info.sample_rate;
    m_bits_per_sample = m_file.m_info.bits_per_sample;
    m_bits_are_float = File::Subformat_IsFloat(m_file.m_info.format, m_file.m_info.subformat);

    wxASSERT(m_format > 0);
    wxASSERT(m_format < i);
    m_choice_format->SetSelection(m_format - 1);

    m_choice_subformat = new wxChoice(this, wxID_ANY, wxDefaultPosition, CONTROL_SIZE, 0, nullptr, 0,
                                      wxDefaultValidator, "choice");
    m_choice_subformat_id = m_choice_subformat->GetId();
    PopulateChoiceBox_SubFormat();

    m_combo_sample_rate = new wxComboBox(this, wxID_ANY, wxString::Format("%u", unsigned(m_file.m_info.sample_rate)),
                                         wxDefaultPosition, CONTROL_SIZE, 0, nullptr, 0, wxDefaultValidator,
                                         "comboBox");
    PopulateComboBox_SampleRate();

    m_choice_bits_per_sample = new wxChoice(this, wxID_ANY, wxDefaultPosition, CONTROL_SIZE, 0, nullptr, 0,
                                            wxDefaultValidator, "choice");
    PopulateChoiceBox_BitsPerSample();

    m_text_channel_layout =
        new wxStaticText(this, wxID_ANY,
                         m_file.IsRiff() ? wxString::FromUTF8(ChannelMask_Text(m_file.ChannelMask_Get())) : wxString("-"),
                         wxDefaultPosition, wxDefaultSize, 0, "channelLayout");

    const struct
    {
        wxWindow *ctrl;
        const char *label;
    } rows[] = {{m_choice_format, "File type :"},
                {m_choice_subformat, "File subformat :"},
                {m_combo_sample_rate, "Sample rate :"},
                {m_choice_bits_per_sample, "Bits per sample :"},
                {m_text_channel_layout, "Channel layout :"}};
    for (const auto &row : rows)
    {
        wxBoxSizer *sizer = nullptr;
        if (CreateSizer_LabelLeft(&sizer, row.ctrl, row.label, wxALL, 7))
            m_sizer_content->Add(sizer, 1, wxEXPAND, 0);
        // Comes after the lists are filled, because a choice's best size depends on its entries.
        Ctrl_GrowToBest(row.ctrl);
    }

    // The dialog opens as acceptable; from then on SampleRate_Validate decides.
    m_is_valid = true;
    Layout_Finish(0);

}

// On cancel the caller's properties stay as they were. The rate is read from the field here
// because typing does not update m_sample_rate: OnText only judges the text.
bool DialogFileProperties::Properties_Ask(FileProperties &properties)
{
    if (ShowModal() != wxID_OK)
        return false;
    // The rate as typed, when the field holds one.
    uint32_t rate = m_sample_rate;
    SampleRate_Read(rate);
    properties = FileProperties{m_format, m_subformat, rate, uint16_t(m_bits_per_sample)};
    return true;
}

// Only appends, so a refill needs the choice cleared first. A format without subformats leaves the
// choice disabled and m_subformat unchanged.
void DialogFileProperties::PopulateChoiceBox_SubFormat()
{
    const bool has_subformats = File::Format_HasSubformats(m_format);
    m_choice_subformat->Enable(has_subformats);
    if (!has_subformats)
        return;
    int32_t i = 1;
    int32_t tag = 0;
    const char *name = nullptr;
    for (; File::Subformat_Get(m_format, i, &tag, &name); ++i)
        m_choice_subformat->Append(SubformatEntry_Format(tag, name));
    wxASSERT(m_subformat);
    wxASSERT(m_subformat < i);
    // Subformats count from 1 as well: subformat 2 selects entry 1, and a number outside the list
    // selects nothing.
    if (m_subformat > 0 && m_subformat < i)
        m_choice_subformat->SetSelection(m_subformat - 1);
}

// Without a rate list the field is disabled and m_sample_rate keeps its value.
void DialogFileProperties::PopulateComboBox_SampleRate()
{
    const bool has_list = File::SampleRates_HaveList(m_format, m_subformat);
    m_combo_sample_rate->Enable(has_list);
    if (!has_list)
        return;
    // A rate the format cannot take gives way to the format's default, so the field may show
    // another rate than the file has.
    if (!File::SampleRate_IsValid(m_format, m_subformat, m_sample_rate))
        m_sample_rate = File::SampleRate_GetDefault(m_format, m_subformat);
    // ChangeValue sends no text event, so OnText does not run during a refill. The suggestions
    // appended next are not filtered by format.
    m_combo_sample_rate->ChangeValue(wxString::Format("%u", unsigned(m_sample_rate)));
    for (const char *rate : SAMPLE_RATES__STANDARD)
        m_combo_sample_rate->Append(rate);
}

// Looks for the file's own width, not m_bits_per_sample, so a refill goes back to the file's width
// whatever was selected before.
void DialogFileProperties::PopulateChoiceBox_BitsPerSample()
{
    // A float file's entry is its float one; a type without floats (raw) shows
    // the integer entry of the same width.
    const bool file_is_float = File::Subformat_IsFloat(m_file.m_info.format, m_file.m_info.subformat);
    // For a 32 bit float file and the entries 16, 32 and 32 float, found_width becomes 1 and found
    // 2, so entry 2 is selected. Without the float entry found stays -1 and entry 1 is taken.
    int found = -1;
    int found_width = -1;
    int ix = 0;
    uint16_t bits = 0;
    bool is_float = false;
    for (; File::BitsPerSample_Get(m_format, m_subformat, ix, &bits, &is_float); ++ix)
    {
        m_choice_bits_per_sample->Append(BitsPerSampleEntry_Format(bits, is_float));
        if (bits == m_file.m_info.bits_per_sample)
        {
            if (is_float == file_is_float && found < 0)
                found = ix;
            if (found_width < 0)
                found_width = ix;
        }
    }
    wxASSERT(ix >= 1);
    if (found < 0)
        found = found_width;
    // No entry is selected in this case. BitsPerSample_FollowSubformat and BitsPerSample_Read both
    // return early without a selection, so the bits members keep their last values.
    if (found < 0)
    {
        Message_ProgramError("DialogFileProperties::PopulateChoiceBox_BitsPerSample () :  file have %u bits per "
                             "sample; no such value in list",
                             unsigned(m_file.m_info.bits_per_sample));
        return;
    }
    // With a single entry there is nothing to choose, so the control is disabled.
    m_choice_bits_per_sample->Enable(m_choice_bits_per_sample->GetCount() > 1);
    m_choice_bits_per_sample->SetSelection(found);
}

// Needed after a refill, because PopulateChoiceBox_BitsPerSample selects by the file's own kind,
// which may differ from what the newly chosen subformat calls for.
void DialogFileProperties::BitsPerSample_FollowSubformat()
{
    const int selection = m_choice_bits_per_sample->GetSelection();
    if (!File::Format_HasSubformats(m_format) || selection == wxNOT_FOUND)
        return;
    uint32_t bits = 0;
    bool is_float = false;
    // The width and kind are read back from the entry's text, as the entries carry no other data.
    if (!BitsPerSampleEntry_Read(m_choice_bits_per_sample->GetString(unsigned(selection)).utf8_string(), bits,
                                 is_float))
        return;
    const bool want_float = m_subformat == FILE_SUBFORMAT__FLOAT;
    if (is_float == want_float)
        return;
    // The entry of the same width and kind, else the first of that kind.
    int first = -1;
    // With a 32 bit float entry selected, an integer subformat and the integer entries 16, 24 and
    // 32, first becomes 0 at 16, stays 0 at 24, and is replaced by 2 at 32, which ends the search.
    for (unsigned i = 0; i < m_choice_bits_per_sample->GetCount(); ++i)
    {
        uint32_t entry_bits = 0;
        bool entry_float = false;
        if (!BitsPerSampleEntry_Read(m_choice_bits_per_sample->GetString(i).utf8_string(), entry_bits, entry_float) ||
            entry_float != want_float)
            continue;
        if (entry_bits == bits)
        {
            first = int(i);
            break;
        }
        if (first < 0)
            first = int(i);
    }
    // Without an entry of the wanted kind the selection stays. SetSelection sends no event, so the
    // members catch up only through the BitsPerSample_Read that OnChoice calls next.
    if (first >= 0)
        m_choice_bits_per_sample->SetSelection(first);
}

// Relies on m_bits_are_float, so BitsPerSample_Read has to run first. Float bits force the float
// subformat; integer bits turn float into PCM but leave any other subformat alone.
void DialogFileProperties::Subformat_FollowBitsPerSample()
{
    if (!File::Format_HasSubformats(m_format))
        return;
    int32_t subformat = m_subformat;
    if (m_bits_are_float)
        subformat = FILE_SUBFORMAT__FLOAT;
    else if (m_subformat == FILE_SUBFORMAT__FLOAT)
        subformat = FILE_SUBFORMAT__PCM;
    if (subformat == m_subformat)
        return;
    // The bits list is not refilled here, which would throw away the entry the user has just
    // picked.
    m_subformat = subformat;
    m_choice_subformat->SetSelection(m_subformat - 1);
}

// Tells only whether the text can be read as a number; whether the format accepts the rate is for
// SampleRate_Validate to judge.
bool DialogFileProperties::SampleRate_Read(uint32_t &value)
{
    return Text_ToUInt32_AutoBase(m_combo_sample_rate->GetValue().utf8_string(), value);
}

// Without a selection, or with an entry that cannot be read, both members keep their last values,
// so width and kind stay a pair.
void DialogFileProperties::BitsPerSample_Read()
{
    const int selection = m_choice_bits_per_sample->GetSelection();
    if (selection == wxNOT_FOUND)
        return;
    uint32_t bits = 0;
    bool is_float = false;
    if (BitsPerSampleEntry_Read(m_choice_bits_per_sample->GetString(unsigned(selection)).utf8_string(), bits,
                                is_float))
    {
        m_bits_per_sample = bits;
        m_bits_are_float = is_float;
    }
}

// Judges the text against the current type and subformat, so both must be up to date before the
// call. The number read goes into a local and m_sample_rate is left alone.
void DialogFileProperties::SampleRate_Validate()
{
    uint32_t rate = 0;
    const bool rate_ok =
        SampleRateText_IsUsable(m_format, m_subformat, m_combo_sample_rate->GetValue().utf8_string(), rate);
    Ctrl_MarkValid(m_combo_sample_rate, rate_ok);
    Ctrl_InvalidHint_Set(m_combo_sample_rate, rate_ok, HINT__SAMPLE_RATE);
    Ctrl_MarkValid(m_choice_bits_per_sample, true);
    m_is_valid = rate_ok;
}

void DialogFileProperties::OnText(wxCommandEvent &)
{
    // Text events may come while the controls are still being made.
    if (!m_choice_bits_per_sample)
        return;
    SampleRate_Validate();
}

void DialogFileProperties::OnChoice(wxCommandEvent &event)
{
    // Takes over a typed rate before the refill clears the field, so that it survives a change of
    // format that still accepts it.
    SampleRate_Read(m_sample_rate);
    const wxWindowID source = event.GetId();
    if (source == m_choice_format_id)
    {
        // Subformat_ForFormat needs the type being left as well as the new one, so the old one is
        // kept before m_format is overwritten.
        const int32_t format_before = m_format;
        m_format = m_choice_format->GetSelection() + 1;
        // Coming back to the file's own type restores the file's own subformat instead of
        // converting the present one.
        if (m_format == m_file.m_info.format)
            m_subformat = m_file.m_info.subformat;
        else
            m_subformat = File::Subformat_ForFormat(format_before, m_subformat, m_format);
        m_choice_subformat->Clear();
        PopulateChoiceBox_SubFormat();
    }
    // Rates and bit widths depend on type and subformat alike, so a change of either refills both.
    // A change of bits alone skips this and keeps the lists.
    if (source == m_choice_format_id || source == m_choice_subformat_id)
    {
        if (source == m_choice_subformat_id)
            m_subformat = m_choice_subformat->GetSelection() + 1;
        m_combo_sample_rate->Clear();
        m_combo_sample_rate->ChangeValue(wxEmptyString);
        m_choice_bits_per_sample->Clear();
        PopulateComboBox_SampleRate();
        PopulateChoiceBox_BitsPerSample();
        BitsPerSample_FollowSubformat();
        // The refill changed the rate field without the user: judge it as it is
        // now, so that a field left invalid before cannot block "Ok" for good.
        SampleRate_Validate();
    }
    // Comes after the refill and the follow step, so the members match the final selection.
    BitsPerSample_Read();
    // Only a pick in the bits list moves the subformat. After a change of type or subformat the
    // bits have followed instead, so the two rules never work against each other in one event.
    if (source == m_choice_bits_per_sample->GetId())
        Subformat_FollowBitsPerSample();
    event.Skip();
}

// The dialog closes through the default handling of "Ok", which is reached only when the event is
// skipped. With an unusable rate the event ends here and the dialog stays open.
void DialogFileProperties::OnOk(wxCommandEvent &event)
{
    if (!m_is_valid)
    {
        AlertSound_Play();
        return;
    }
    event.Skip();
}

