#pragma once

#include <cstdint>
#include <vector>

#include "dialogs/dialog_with_buttons.h"

class File;
class ListBoxForwarding;
class Project;

// Chooses which waves of the project make up one file and in which order (the
// file's channels). Left, every wave of the project; right, the file's waves as
// they will be. "--->" (or Insert on the left list) copies the selected waves
// into the right list, "Delete" (or Delete on the right list) removes entries.
// "Ok" answers the new list; the caller has it applied (Commands::File_Waves_Set).
// The dialog changes nothing itself.
class DialogFileAddRemoveWaves : public DialogWithButtons
{
public:
    DialogFileAddRemoveWaves(wxWindow *parent, File &file, Project &project);

    // Runs the dialog; on "Ok" true with the project's positions of the waves the
    // file is to hold, in order.
    bool Waves_Ask(std::vector<int32_t> &wave_ixs);

    File &m_file;
    Project &m_project;
    int32_t m_project_waves_num;
    int32_t m_file_waves_num;
    ListBoxForwarding *m_list_available = nullptr;
    ListBoxForwarding *m_list_in_file = nullptr;
    wxWindowID m_list_available_id = wxID_NONE;
    wxWindowID m_list_in_file_id = wxID_NONE;

private:
    void PopulateListBox_Available();
    void PopulateListBox_InFile();
    void Waves_AddSelected();
    void Waves_DeleteSelected();

    void OnButtonAdd(wxCommandEvent &event);
    void OnButtonDelete(wxCommandEvent &event);
    void OnChar(wxKeyEvent &event);

    wxDECLARE_EVENT_TABLE();
};
