#pragma once

#include <cstdint>

#include "dialogs/dialog_with_buttons.h"

class File;
struct FileProperties;
class wxChoice;
class wxComboBox;
class wxStaticText;

// Edits the format record of one file: type, subformat, sample rate and bits per
// sample, from the file's format catalogue. It starts from the file's record and
// answers the values chosen; it changes nothing itself. Only the description
// changes: the waves are not touched.
class DialogFileProperties : public DialogWithButtons
{
public:
    DialogFileProperties(wxWindow *parent, File &file);

    // Runs the dialog; on "Ok" true with the values chosen, which the caller has
    // applied (Commands::File_Properties_Set). The dialog changes nothing itself.
    bool Properties_Ask(FileProperties &properties);

    File &m_file;
    wxChoice *m_choice_format = nullptr;
    wxChoice *m_choice_subformat = nullptr;
    wxComboBox *m_combo_sample_rate = nullptr;
    wxChoice *m_choice_bits_per_sample = nullptr;
    // The speaker layout a save writes; shown, not edited.
    wxStaticText *m_text_channel_layout = nullptr;
    wxWindowID m_choice_format_id = wxID_NONE;
    wxWindowID m_choice_subformat_id = wxID_NONE;
    int32_t m_format = 0;
    int32_t m_subformat = 0;
    uint32_t m_sample_rate = 0;
    uint32_t m_bits_per_sample = 0;
    // The selected bits entry is a float one ("32 float"): the subformat follows it.
    bool m_bits_are_float = false;
    bool m_is_valid = false; // the rate field holds a usable value; "Ok" does nothing while false

private:
    void PopulateChoiceBox_SubFormat();
    void PopulateComboBox_SampleRate();
    void PopulateChoiceBox_BitsPerSample();
    bool SampleRate_Read(uint32_t &value);
    void BitsPerSample_Read();
    // Float bits go with the float subformat and integer bits with the others:
    // moves the bits selection to agree with m_subformat.
    void BitsPerSample_FollowSubformat();
    // Moves the subformat to agree with the selected bits entry.
    void Subformat_FollowBitsPerSample();
    // Colours the rate field by whether it can be accepted and sets m_is_valid.
    void SampleRate_Validate();

    void OnOk(wxCommandEvent &event);
    void OnChoice(wxCommandEvent &event);
    void OnText(wxCommandEvent &event);

    wxDECLARE_EVENT_TABLE();
};
