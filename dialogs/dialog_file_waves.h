#pragma once

#include <cstdint>

#include "dialogs/dialog_with_buttons.h"

class File;
class ListBoxForwarding;
class Project;

// Chooses which waves of the project make up one file and in which order (the
// file's channels). Left, every wave of the project; right, the file's waves as
// they will be. "--->" (or Insert on the left list) copies the selected waves
// into the right list, "Delete" (or Delete on the right list) removes entries.
// On "Ok" the file's wave list is replaced and its samples number and rate are
// taken from its new waves; the waves stay the project's. It builds itself, runs
// modally and applies inside the constructor.
class DialogFileAddRemoveWaves : public DialogWithButtons
{
public:
    DialogFileAddRemoveWaves(wxWindow *parent, File &file, Project &project);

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
    void FileWaves_RemoveAll();
    void FileWaves_AddFromList();

    void OnButtonAdd(wxCommandEvent &event);
    void OnButtonDelete(wxCommandEvent &event);
    void OnOk(wxCommandEvent &event);
    void OnChar(wxKeyEvent &event);

    wxDECLARE_EVENT_TABLE();
};
