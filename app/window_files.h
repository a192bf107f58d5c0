#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/scrolwin.h>

class Commands;
class File;
class FileTreeCtrl;
class Project;

// The files pane: one FileTreeCtrl per project file, side by side, each 124 x 100
// pixels, scrolled when they do not fit. It also clears every file's mark when a
// tree asks for it (the frame forwards EVENT_TYPE__FILES_UNSELECT here).
class WindowFiles : public wxScrolledWindow
{
public:
    WindowFiles(wxWindow *parent, Project &project, Commands &commands);

    // Replaces all trees by one per file, in the project's order.
    void Trees_Rebuild(std::unique_ptr<File> *files, uint32_t files_num);
    // Each tree's root label from its file's unsaved mark; the trees stay.
    void Labels_Update();

    wxWindow *m_parent_window;
    Project &m_project;
    Commands &m_commands;
    std::vector<FileTreeCtrl *> m_trees; // owned by the toolkit as children of the panel

private:
    void OnFilesUnselect(wxCommandEvent &event);

    wxDECLARE_EVENT_TABLE();
};
