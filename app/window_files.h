#pragma once

#include <cstdint>
#include <memory>

#include <wx/scrolwin.h>

class File;
class Project;

// The files panel: for now only what the frame calls.
class WindowFiles : public wxScrolledWindow
{
public:
    WindowFiles(wxWindow *parent, Project &project);

    void Trees_Rebuild(std::unique_ptr<File> *files, uint32_t files_num);

    Project &m_project;

private:
    void OnFilesUnselect(wxCommandEvent &event);

    wxDECLARE_EVENT_TABLE();
};
