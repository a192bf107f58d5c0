#include "app/window_files.h"

#include "app/event_types.h"
#include "sound/project.h"

wxBEGIN_EVENT_TABLE(WindowFiles, wxScrolledWindow)
    EVT_COMMAND(wxID_ANY, EVENT_TYPE__FILES_UNSELECT, WindowFiles::OnFilesUnselect)
wxEND_EVENT_TABLE()

WindowFiles::WindowFiles(wxWindow *parent, Project &project)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL, "panel"),
      m_project(project)
{
}

void WindowFiles::Trees_Rebuild(std::unique_ptr<File> *, uint32_t files_num)
{
    SetScrollRate(10, 10);
    SetVirtualSize(int(files_num) * 124, 100);
}

void WindowFiles::OnFilesUnselect(wxCommandEvent &)
{
    for (uint32_t i = 0; i < m_project.m_files_num; ++i)
        m_project.m_files[i]->m_is_selected = false;
}
