#pragma once

#include <cstdint>

#include "dialogs/dialog_with_buttons.h"

class wxButton;
class wxCheckBox;
class wxConfigBase;
class wxTextCtrl;

// Control identifiers, meaningful inside the dialog only.
enum
{
    ID_DIALOG_RESAMPLE__RELATION_FROM_RATES = 5999, // "--->"
    ID_DIALOG_RESAMPLE__SIMPLIFY = 6000,
    ID_DIALOG_RESAMPLE__APPROXIMATE = 6001,
    ID_DIALOG_RESAMPLE__MORE_EXACT = 6002,
    ID_DIALOG_RESAMPLE__AUTO_GET_SAMPLERATE = 6003,
    ID_DIALOG_RESAMPLE__GET_SAMPLERATE = 6004,
    ID_DIALOG_RESAMPLE__CHANGE_SAMPLERATE = 6005,
};

constexpr const char *DIALOG_RESAMPLE__HELP_TOPIC = "Dialog - resample";
constexpr const char *DIALOG_RESAMPLE__CONFIG_PATH = "/Dialogs/Resample";

// "Resample wave(s)": chooses the two cycle sizes of a resampling (how many input
// samples become how many output samples), typed directly, reduced from two
// sample rates, or approximated from a decimal relation within a tolerance.
//
// It keeps two copies of the values: the accepted ones (persisted, read by the
// Process menu after wxID_OK) and the edited ones the controls work on while the
// dialog is open; "Ok" copies the edited into the accepted. "Ok" is refused, with
// the alert, while either cycle size is unusable. An unusable field is tinted and
// its tooltip says what it takes. The Process menu owns one instance for the run.
class DialogResample : public DialogWithButtons
{
public:
    explicit DialogResample(wxWindow *parent);

    // Prepares the edited values from the accepted ones (and the detected rate when
    // "Auto get samplerate" is on), then runs the modal loop.
    int ShowModal() override;

    // Under "/Dialogs/Resample"; each key read with the current value as default.
    // A null configuration (deleted during the run) is left alone.
    void Config_Load(wxConfigBase *config);
    void Config_Save(wxConfigBase *config);

    void Values_ToControls();
    // Re-reads the fields into the edited values, tints them and sets m_is_valid.
    void Values_FromControls();
    // The search for a fraction of cycle sizes from the edited relation; true when
    // it found one (written to the edited sizes, m_relation_result and m_error).
    bool Relation_Approximate(bool more_exact);

    // Accepted values.
    uint32_t m_rate_out = 1;
    uint32_t m_rate_in = 1;
    double m_relation = 1.0;
    double m_tolerance = 0.1;
    uint32_t m_cycle_samples_out = 1;
    uint32_t m_cycle_samples_in = 1;
    bool m_auto_get_samplerate = true;
    bool m_change_samplerate = true;

    // Edited values.
    uint32_t m_rate_out_edit = 1;
    uint32_t m_rate_in_edit = 1;
    double m_relation_edit = 1.0;
    double m_tolerance_edit = 0.1;
    uint32_t m_cycle_samples_out_edit = 1;
    uint32_t m_cycle_samples_in_edit = 1;

    // The common rate of the selected waves, set by the Process menu before each
    // showing; 0 when they differ or none is selected.
    uint32_t m_samplerate_detected = 0;
    double m_relation_result = 0.0;
    double m_error = 0.0;
    bool m_is_valid = false;

    wxTextCtrl *m_text_rate_out = nullptr;
    wxTextCtrl *m_text_rate_in = nullptr;
    wxTextCtrl *m_text_relation = nullptr;
    wxTextCtrl *m_text_tolerance = nullptr;
    wxTextCtrl *m_text_cycle_samples_out = nullptr;
    wxTextCtrl *m_text_cycle_samples_in = nullptr;
    wxTextCtrl *m_text_relation_result = nullptr;
    wxTextCtrl *m_text_error = nullptr;
    wxCheckBox *m_check_auto_get_samplerate = nullptr;
    wxCheckBox *m_check_change_samplerate = nullptr;

private:
    void OnOk(wxCommandEvent &event);
    void OnRelationFromRates(wxCommandEvent &event);
    void OnSimplify(wxCommandEvent &event);
    void OnApproximate(wxCommandEvent &event);
    void OnMoreExact(wxCommandEvent &event);
    void OnGetSamplerate(wxCommandEvent &event);
    void OnCheckBox(wxCommandEvent &event);
    void OnText(wxCommandEvent &event);
    void OnHelp(wxHelpEvent &event);

    wxButton *Button_Create(wxWindowID id, const wxString &label, const wxSize &size);
    void Approximate_Run(bool more_exact);

    // Set while Values_ToControls writes the fields, so that a half-written set of
    // fields is never read back over the edited values.
    bool m_controls_updating = false;

    wxDECLARE_EVENT_TABLE();
};
