/*
 * Drives the resampling dialog over two sets of values. ShowModal copies the accepted values into
 * the edited ones and shows them, and OnOk copies them back. A button handler that changes an
 * edited value then calls Values_ToControls and Values_FromControls, in that order, so that the
 * fields, their tints and m_is_valid agree again; typing runs just the second step, through
 * OnText. While the first step writes the fields, m_controls_updating keeps their text events from
 * being acted on. Config_Load and Config_Save deal with the accepted values alone, so a load
 * reaches the fields at the next ShowModal.
 */
#include "dialogs/dialog_resample.h"

#include <charconv>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/confbase.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "data/relation_search.h"
#include "dialogs/alert_sound.h"
#include "dialogs/field_hint.h"
#include "gui/help.h"

namespace {

wxString Text_UInt(uint32_t value)
{
    return wxString::Format("%u", value);
}

// Empty for 0: a zero rate or cycle size shows as a field waiting for input.
wxString Text_UIntOrEmpty(uint32_t value)
{
    return value == 0 ? wxString() : Text_UInt(value);
}

// Nine digits after the point are also what the dialog goes on working with: Values_FromControls
// reads this text back, so an edited value is rounded to it once it has been shown.
wxString Text_Double(double value)
{
    return wxString::Format("%.09lf", value);
}

// The toolkit writes doubles with six significant digits; the shortest text that
// reads back as the same double keeps the relation as the user accepted it.
bool Config_WriteDouble(wxConfigBase *config, const wxString &key, double value)
{
    // The shortest form of a double takes at most 24 characters, such as -2.2250738585072014e-308,
    // so the conversion cannot run out of room and its error code needs no test. No terminating
    // zero is written, hence the length taken from result.ptr.
    char text[64];
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
    return config->Write(key, wxString::FromAscii(text, size_t(result.ptr - text)));
}

void Config_ReadUInt(wxConfigBase *config, const wxString &key, uint32_t &value)
{
    long read = 0;
    config->Read(key, &read, long(value));
    // The cast works modulo 2^32, which undoes the trip through a 32-bit long: 3000000000 is
    // written as -1294967296 there and comes back as 3000000000. With a 64-bit long the number
    // passes unchanged.
    value = static_cast<uint32_t>(read);
}

// What the decimal fields take, as their tooltips say it.
constexpr const char *HINT__RELATION = "a decimal number other than 0, such as 1.5, with nothing after it";
constexpr const char *HINT__TOLERANCE = "a decimal number, such as 0.1, with nothing after it";

// Both rates as their fields hold them now: a field emptied or made invalid must
// not lend the buttons the last value it held.
bool Rates_Read(DialogResample &dialog, uint32_t &rate_out, uint32_t &rate_in)
{
    // When the first field fails, the second is not read and rate_in keeps the caller's value, so
    // the outputs may be used only after a true result.
    return dialog.GetValue_UInt(dialog.m_text_rate_out, &rate_out) &&
           dialog.GetValue_UInt(dialog.m_text_rate_in, &rate_in);
}

} // namespace

// The text fields are all made with wxID_ANY, so one EVT_TEXT entry serves them all and OnText
// cannot tell by identifier which one changed. The entry for wxID_OK runs before the toolkit's own
// handler, which gets the event only if OnOk skips it.
wxBEGIN_EVENT_TABLE(DialogResample, DialogWithButtons)
    EVT_BUTTON(wxID_OK, DialogResample::OnOk)
    EVT_BUTTON(ID_DIALOG_RESAMPLE__RELATION_FROM_RATES, DialogResample::OnRelationFromRates)
    EVT_BUTTON(ID_DIALOG_RESAMPLE__SIMPLIFY, DialogResample::OnSimplify)
    EVT_BUTTON(ID_DIALOG_RESAMPLE__APPROXIMATE, DialogResample::OnApproximate)
    EVT_BUTTON(ID_DIALOG_RESAMPLE__MORE_EXACT, DialogResample::OnMoreExact)
    EVT_CHECKBOX(ID_DIALOG_RESAMPLE__AUTO_GET_SAMPLERATE, DialogResample::OnCheckBox)
    EVT_BUTTON(ID_DIALOG_RESAMPLE__GET_SAMPLERATE, DialogResample::OnGetSamplerate)
    EVT_CHECKBOX(ID_DIALOG_RESAMPLE__CHANGE_SAMPLERATE, DialogResample::OnCheckBox)
    EVT_TEXT(wxID_ANY, DialogResample::OnText)
    EVT_HELP(wxID_ANY, DialogResample::OnHelp)
wxEND_EVENT_TABLE()

DialogResample::DialogResample(wxWindow *parent)
    : DialogWithButtons(parent, "Resample wave(s)", wxVERTICAL, "DialogResample", wxOK | wxCANCEL | wxHELP,
                        wxDEFAULT_DIALOG_STYLE)
{
    // The title bar gets the help button where the platform has one.
    SetExtraStyle(GetExtraStyle() | wxDIALOG_EX_CONTEXTHELP);

    // Each call below fills one of these with a sizer holding a label and its field. They have no
    // owner until they are added to a row further down.
    wxBoxSizer *sizer_rate_out = nullptr;
    wxBoxSizer *sizer_rate_in = nullptr;
    wxBoxSizer *sizer_relation = nullptr;
    wxBoxSizer *sizer_tolerance = nullptr;
    wxBoxSizer *sizer_cycle_samples_out = nullptr;
    wxBoxSizer *sizer_cycle_samples_in = nullptr;
    wxBoxSizer *sizer_relation_result = nullptr;
    wxBoxSizer *sizer_error = nullptr;
    CreateTextCtrl_LabelAbove(&sizer_rate_out, &m_text_rate_out, "Rate out :", wxALL, 10, wxID_ANY);
    CreateTextCtrl_LabelAbove(&sizer_rate_in, &m_text_rate_in, "Rate in :", wxALL, 10, wxID_ANY);
    CreateTextCtrl_LabelAbove(&sizer_relation, &m_text_relation, "Relation :", wxALL, 10, wxID_ANY);
    CreateTextCtrl_LabelAbove(&sizer_tolerance, &m_text_tolerance, "Tolerance :", wxALL, 10, wxID_ANY);
    CreateTextCtrl_LabelAbove(&sizer_cycle_samples_out, &m_text_cycle_samples_out, "Cycle samples out :", wxALL, 10,
                              wxID_ANY);
    CreateTextCtrl_LabelAbove(&sizer_cycle_samples_in, &m_text_cycle_samples_in, "Cycle samples in :", wxALL, 10,
                              wxID_ANY);
    // These two only display the outcome of a search: Values_FromControls does not read them, so
    // text typed here changes no edited value.
    CreateTextCtrl_LabelAbove(&sizer_relation_result, &m_text_relation_result, "Relation :", wxALL, 10, wxID_ANY);
    CreateTextCtrl_LabelAbove(&sizer_error, &m_text_error, "Error :", wxALL, 10, wxID_ANY);

    const wxSize button_size(100, 20);
    wxButton *button_relation = Button_Create(ID_DIALOG_RESAMPLE__RELATION_FROM_RATES, "--->", wxSize(30, 20));
    wxButton *button_simplify = Button_Create(ID_DIALOG_RESAMPLE__SIMPLIFY, "Simplify", button_size);
    wxButton *button_approximate = Button_Create(ID_DIALOG_RESAMPLE__APPROXIMATE, "Approximate", button_size);
    wxButton *button_more_exact = Button_Create(ID_DIALOG_RESAMPLE__MORE_EXACT, "More exact", button_size);
    wxButton *button_get_samplerate = Button_Create(ID_DIALOG_RESAMPLE__GET_SAMPLERATE, "Get samplerate", button_size);
    auto *box_rates = new wxStaticBox(this, wxID_ANY, "From rates", wxDefaultPosition, wxDefaultSize, 0, "groupBox");
    auto *box_relation = new wxStaticBox(this, wxID_ANY, "From relation with tolerance", wxDefaultPosition,
                                         wxDefaultSize, 0, "groupBox");
    auto *sizer_box_rates = new wxStaticBoxSizer(box_rates, wxHORIZONTAL);
    auto *sizer_box_relation = new wxStaticBoxSizer(box_relation, wxHORIZONTAL);
    m_check_auto_get_samplerate = new wxCheckBox(this, ID_DIALOG_RESAMPLE__AUTO_GET_SAMPLERATE, "Auto get samplerate",
                                                 wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "check");
    m_check_change_samplerate = new wxCheckBox(this, ID_DIALOG_RESAMPLE__CHANGE_SAMPLERATE, "Change samplerate",
                                               wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "check");

    // Centring along a row is what the row does anyway; only the border matters.
    sizer_box_rates->AddSpacer(30);
    sizer_box_rates->Add(button_simplify, 0, wxALL, 4);
    sizer_box_rates->AddSpacer(30);
    sizer_box_relation->AddSpacer(30);
    sizer_box_relation->Add(button_approximate, 0, wxALL, 4);
    sizer_box_relation->AddSpacer(30);
    sizer_box_relation->AddSpacer(30);
    sizer_box_relation->Add(button_more_exact, 0, wxALL, 4);
    sizer_box_relation->AddSpacer(30);

    // An empty label above "--->" puts it level with the text fields.
    wxBoxSizer *sizer_button_relation = nullptr;
    // With wxTOP alone the empty label gets the same 10 pixels above it as the labels of the
    // fields, while the button gets no border and relies on the side borders of its neighbours.
    CreateSizer_LabelAbove(&sizer_button_relation, button_relation, wxEmptyString, wxTOP, 10);

    auto *row_samplerate = new wxBoxSizer(wxHORIZONTAL);
    row_samplerate->Add(m_check_auto_get_samplerate, 0, wxTOP, 5);
    row_samplerate->Add(10, 0);
    row_samplerate->Add(button_get_samplerate);

    auto *row_rates = new wxBoxSizer(wxHORIZONTAL);
    row_rates->Add(sizer_rate_out);
    row_rates->Add(30, 30);
    row_rates->Add(sizer_rate_in);
    row_rates->Add(sizer_button_relation);
    row_rates->Add(sizer_relation);
    row_rates->Add(30, 30);
    row_rates->Add(sizer_tolerance);

    auto *row_boxes = new wxBoxSizer(wxHORIZONTAL);
    row_boxes->Add(sizer_box_rates);
    row_boxes->Add(20, 20);
    row_boxes->Add(sizer_box_relation);

    auto *row_cycles = new wxBoxSizer(wxHORIZONTAL);
    row_cycles->Add(sizer_cycle_samples_out);
    // This gap is kept in a variable because its position after the layout gives the indent of the
    // "Change samplerate" row.
    wxSizerItem *gap_after_cycle_samples_out = row_cycles->Add(30, 30);
    row_cycles->Add(sizer_cycle_samples_in);
    row_cycles->Add(30, 30);
    row_cycles->Add(sizer_relation_result);
    row_cycles->Add(30, 30);
    row_cycles->Add(sizer_error);

    auto *row_change = new wxBoxSizer(wxHORIZONTAL);
    row_change->Add(m_check_change_samplerate);

    // The two check box rows are added without centring, so that the spacers inserted in front of
    // them later set their distance from the left edge.
    m_sizer_content->Add(row_samplerate);
    m_sizer_content->Add(row_rates, 0, wxALIGN_CENTER_HORIZONTAL);
    m_sizer_content->Add(row_boxes, 0, wxALIGN_CENTER_HORIZONTAL);
    m_sizer_content->Add(row_cycles, 0, wxALIGN_CENTER_HORIZONTAL);
    m_sizer_content->Add(row_change);

    // This creates the standard buttons, hands the sizers to the dialog and lays everything out.
    // The positions read below mean nothing before it, and all content must have been added by
    // now.
    Layout_Finish(10);

    // Line the two check box rows up with the fields, now that positions are known.
    row_samplerate->Insert(0, m_text_rate_in->GetPosition().x - row_rates->GetPosition().x, 0);
    row_change->Insert(0, gap_after_cycle_samples_out->GetPosition().x, 0);
    // The inserted spacers change what the rows need, so the dialog is fitted and laid out a
    // second time.
    m_sizer_top->SetSizeHints(this);
    Layout();
}

wxButton *DialogResample::Button_Create(wxWindowID id, const wxString &label, const wxSize &size)
{
    // Themes with wide button padding (GTK's) would hide a short label such as "--->"
    // in 30 pixels: the button widens to just fit its label, never narrows.
    auto *button = new wxButton(this, id, label, wxDefaultPosition, size, wxBU_EXACTFIT, wxDefaultValidator, "button");
    const int width_needed = button->GetBestSize().x;
    // The size given to the constructor already acts as the minimum. A best width of 25 against 30
    // therefore needs nothing, while one of 46 raises the minimum to 46 and leaves the height as
    // asked.
    if (width_needed > size.x)
        button->SetMinSize(wxSize(width_needed, size.y));
    return button;
}

int DialogResample::ShowModal()
{
    // The edited values start afresh at each showing, which drops whatever a cancelled dialog left
    // in them.
    m_rate_out_edit = m_rate_out;
    m_rate_in_edit = m_rate_in;
    m_relation_edit = m_relation;
    m_tolerance_edit = m_tolerance;
    m_cycle_samples_out_edit = m_cycle_samples_out;
    m_cycle_samples_in_edit = m_cycle_samples_in;
    // A zero result makes OnMoreExact refuse until a search in this showing has stored one.
    m_relation_result = 0.0;
    m_error = 0.0;
    // The detected rate replaces the accepted one in the edited copy only. When it is 0 the field
    // comes up empty, which does not block "Ok", since the rates have no say in m_is_valid.
    if (m_auto_get_samplerate)
        m_rate_in_edit = m_samplerate_detected;

    // Text events are ignored during the first call, so the second is needed to set the tints, the
    // tooltips and m_is_valid before the dialog appears.
    Values_ToControls();
    Values_FromControls();
    return DialogWithButtons::ShowModal();
}

void DialogResample::Config_Load(wxConfigBase *config)
{
    if (!config)
        return;
    config->SetPath(DIALOG_RESAMPLE__CONFIG_PATH);
    Config_ReadUInt(config, "rate_out", m_rate_out);
    Config_ReadUInt(config, "rate_in", m_rate_in);
    config->Read("relation", &m_relation, m_relation);
    config->Read("tolerance", &m_tolerance, m_tolerance);
    Config_ReadUInt(config, "cycle_samples_out", m_cycle_samples_out);
    Config_ReadUInt(config, "cycle_samples_in", m_cycle_samples_in);
    config->Read("auto_get_samplerate", &m_auto_get_samplerate, m_auto_get_samplerate);
    config->Read("change_samplerate", &m_change_samplerate, m_change_samplerate);
    // The path is a state of the configuration object itself. It goes back to the root, not to
    // what it was before the call, so that later relative keys do not land in this dialog's group.
    config->SetPath("/");
}

void DialogResample::Config_Save(wxConfigBase *config)
{
    if (!config)
        return;
    config->SetPath(DIALOG_RESAMPLE__CONFIG_PATH);
    // The casts pick the overload for long; Config_ReadUInt reverses them on loading.
    config->Write("rate_out", long(m_rate_out));
    config->Write("rate_in", long(m_rate_in));
    Config_WriteDouble(config, "relation", m_relation);
    Config_WriteDouble(config, "tolerance", m_tolerance);
    config->Write("cycle_samples_out", long(m_cycle_samples_out));
    config->Write("cycle_samples_in", long(m_cycle_samples_in));
    config->Write("auto_get_samplerate", m_auto_get_samplerate);
    config->Write("change_samplerate", m_change_samplerate);
    config->SetPath("/");
}

void DialogResample::Values_ToControls()
{
    // SetValue sends its text event at once. Suppose OnSimplify has just set the sizes to 160 and
    // 147: without the flag, the first field written would make OnText read the old cycle fields
    // back over them before they were updated.
    m_controls_updating = true;
    m_text_rate_out->SetValue(Text_UInt(m_rate_out_edit));
    m_text_rate_in->SetValue(Text_UIntOrEmpty(m_rate_in_edit));
    m_text_relation->SetValue(Text_Double(m_relation_edit));
    m_text_tolerance->SetValue(Text_Double(m_tolerance_edit));
    m_text_cycle_samples_out->SetValue(Text_UIntOrEmpty(m_cycle_samples_out_edit));
    m_text_cycle_samples_in->SetValue(Text_UIntOrEmpty(m_cycle_samples_in_edit));
    m_text_relation_result->SetValue(Text_Double(m_relation_result));
    m_text_error->SetValue(Text_Double(m_error));
    m_check_auto_get_samplerate->SetValue(m_auto_get_samplerate);
    m_check_change_samplerate->SetValue(m_change_samplerate);
    m_controls_updating = false;
}

void DialogResample::Values_FromControls()
{
    // Applies one verdict to a field as both tint and tooltip, and passes it on for the callers
    // that need it.
    const auto mark = [this](wxTextCtrl *ctrl, bool valid, const char *why) {
        Ctrl_MarkValid(ctrl, valid);
        Ctrl_InvalidHint_Set(ctrl, valid, why);
        return valid;
    };
    m_is_valid = true;
    // The verdicts on the rates, the relation and the tolerance are dropped after marking. These
    // fields only help to find the cycle sizes, so a bad one is tinted but does not stop "Ok".
    mark(m_text_rate_out, GetValue_UInt(m_text_rate_out, &m_rate_out_edit), FIELD_HINT__WHOLE_NUMBER);
    mark(m_text_rate_in, GetValue_UInt(m_text_rate_in, &m_rate_in_edit), FIELD_HINT__WHOLE_NUMBER);
    // The last argument tells whether 0 passes: not for a relation, but it does for a tolerance,
    // which then asks for an exact match.
    mark(m_text_relation, GetValue_Double(m_text_relation, &m_relation_edit, false), HINT__RELATION);
    mark(m_text_tolerance, GetValue_Double(m_text_tolerance, &m_tolerance_edit, true), HINT__TOLERANCE);
    const bool out_valid = mark(m_text_cycle_samples_out,
                                GetValue_UInt(m_text_cycle_samples_out, &m_cycle_samples_out_edit),
                                FIELD_HINT__WHOLE_NUMBER);
    const bool in_valid = mark(m_text_cycle_samples_in, GetValue_UInt(m_text_cycle_samples_in, &m_cycle_samples_in_edit),
                               FIELD_HINT__WHOLE_NUMBER);
    // Both results are taken before this test, so the second field is marked even when the first
    // is already bad.
    if (!out_valid || !in_valid)
        m_is_valid = false;
}

bool DialogResample::Relation_Approximate(bool more_exact)
{
    // The fraction goes in with the current sizes and result and comes out with the new ones.
    // Working on a local copy leaves the edited values untouched when the search fails.
    RelationFraction fraction;
    fraction.cycle_samples_out = m_cycle_samples_out_edit;
    fraction.cycle_samples_in = m_cycle_samples_in_edit;
    fraction.relation_result = m_relation_result;
    fraction.error = m_error;
    if (!Relation_Search(m_relation_edit, m_tolerance_edit, more_exact, fraction))
        return false;
    m_cycle_samples_out_edit = fraction.cycle_samples_out;
    m_cycle_samples_in_edit = fraction.cycle_samples_in;
    m_relation_result = fraction.relation_result;
    m_error = fraction.error;
    return true;
}

void DialogResample::OnOk(wxCommandEvent &event)
{
    // m_is_valid is current here because each edit and each button that changes a value ends in
    // Values_FromControls. Returning without Skip stops the event, and the dialog stays open.
    if (!m_is_valid)
    {
        AlertSound_Play();
        return;
    }
    m_rate_out = m_rate_out_edit;
    m_rate_in = m_rate_in_edit;
    m_relation = m_relation_edit;
    m_tolerance = m_tolerance_edit;
    m_cycle_samples_out = m_cycle_samples_out_edit;
    m_cycle_samples_in = m_cycle_samples_in_edit;
    m_auto_get_samplerate = m_check_auto_get_samplerate->GetValue();
    m_change_samplerate = m_check_change_samplerate->GetValue();
    // The toolkit's own handling ends the modal loop with wxID_OK.
    event.Skip();
}

void DialogResample::OnRelationFromRates(wxCommandEvent &)
{
    uint32_t rate_out = 0;
    uint32_t rate_in = 0;
    if (!Rates_Read(*this, rate_out, rate_in))
    {
        AlertSound_Play();
        return;
    }
    // For 48000 and 44100 the quotient is 1.0884353741...; the field shows 1.088435374, and
    // Values_FromControls makes that rounded number the edited relation.
    m_relation_edit = double(rate_out) / double(rate_in);
    Values_ToControls();
    Values_FromControls();
}

void DialogResample::OnSimplify(wxCommandEvent &)
{
    uint32_t rate_out = 0;
    uint32_t rate_in = 0;
    if (!Rates_Read(*this, rate_out, rate_in))
    {
        AlertSound_Play();
        return;
    }
    // For 48000 and 44100 the divisor is 300, which gives 160 samples out for 147 samples in: the
    // smallest whole cycle with exactly this ratio.
    const uint32_t divisor = Rates_GreatestCommonDivisor(rate_out, rate_in);
    m_cycle_samples_out_edit = rate_out / divisor;
    m_cycle_samples_in_edit = rate_in / divisor;
    Values_ToControls();
    Values_FromControls();
}

void DialogResample::OnApproximate(wxCommandEvent &)
{
    // A negative relation cannot be met by cycle sizes any more than a zero one.
    if (!(m_relation_edit > 0.0))
    {
        AlertSound_Play();
        return;
    }
    Approximate_Run(false);
}

void DialogResample::OnMoreExact(wxCommandEvent &)
{
    // A closer search needs an earlier result to go on from. Both values are tested because a
    // failed search zeroes the sizes but leaves m_relation_result as it was. The negated
    // comparison refuses a relation that is not a number as well as one of 0 or less.
    if (m_cycle_samples_in_edit == 0 || m_relation_result == 0.0 || !(m_relation_edit > 0.0))
    {
        AlertSound_Play();
        return;
    }
    Approximate_Run(true);
}

void DialogResample::Approximate_Run(bool more_exact)
{
    const bool found = Relation_Approximate(more_exact);
    if (!found)
    {
        // Zeros show as empty fields, so the sizes of an earlier search do not stay beside a
        // relation they were not found for.
        m_cycle_samples_out_edit = 0;
        m_cycle_samples_in_edit = 0;
    }
    Values_ToControls();
    Values_FromControls();
    if (!found)
        AlertSound_Play();
}

void DialogResample::OnGetSamplerate(wxCommandEvent &)
{
    // This works whatever the check box says. A detected rate of 0 empties the field.
    m_rate_in_edit = m_samplerate_detected;
    Values_ToControls();
    Values_FromControls();
}

void DialogResample::OnCheckBox(wxCommandEvent &)
{
    // The boxes are read when "Ok" accepts.
}

void DialogResample::OnText(wxCommandEvent &)
{
    // One changed field causes all the input fields to be read again, which keeps m_is_valid right
    // without knowing where the event came from.
    if (!m_controls_updating)
        Values_FromControls();
}

void DialogResample::OnHelp(wxHelpEvent &)
{
    // Besides the title bar's help button, the "?" button and F1 end here: Layout_Finish turns
    // both into a help event because the constructor asked for wxHELP.
    Help_Display(DIALOG_RESAMPLE__HELP_TOPIC);
}
