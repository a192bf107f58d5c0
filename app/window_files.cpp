#include "app/window_files.h"

#include "app/file_tree_ctrl.h"
#include "base/fatal.h"
#include "gui/event_types.h"
#include "sound/project.h"

wxBEGIN_EVENT_TABLE(WindowFiles, wxScrolledWindow)
    EVT_COMMAND(wxID_ANY, EVENT_TYPE__FILES_UNSELECT, WindowFiles::OnFilesUnselect)
wxEND_EVENT_TABLE()

WindowFiles::WindowFiles(wxWindow *parent, Project &project, Commands &commands)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL, "panel"),
      m_parent_window(parent), m_project(project), m_commands(commands)
{
}

void WindowFiles::Trees_Rebuild(std::unique_ptr<File> *files, uint32_t files_num)
{
    // The list holds only live trees: a click after a rebuild never reaches an old one.
    DestroyChildren();
    m_trees.clear();
    // Positions are given unscrolled, whatever the panel shows now.
    Scroll(0, 0);
    for (uint32_t i = 0; i < files_num; ++i)
        m_trees.push_back(new FileTreeCtrl(*files[i], m_project, m_commands, this, wxID_ANY,
                                           wxPoint(int(i) * FILE_TREE_CTRL__WIDTH, 0),
                                           wxSize(FILE_TREE_CTRL__WIDTH, FILE_TREE_CTRL__HEIGHT), wxTR_MULTIPLE,
                                           wxDefaultValidator, "treeCtrl"));
    SetVirtualSize(int(files_num) * FILE_TREE_CTRL__WIDTH, FILE_TREE_CTRL__HEIGHT);
    SetScrollRate(10, 10);
}

void WindowFiles::Labels_Update()
{
    for (FileTreeCtrl *file_tree_ctrl : m_trees)
        file_tree_ctrl->Label_Update();
}

void WindowFiles::OnFilesUnselect(wxCommandEvent &)
{
    // Every mark goes, also of a file whose tree is not built yet.
    for (uint32_t i = 0; i < m_project.m_files_num; ++i)
        m_project.m_files[i]->m_is_selected = false;
    for (FileTreeCtrl *file_tree_ctrl : m_trees)
    {
        ASSERT_FATAL(file_tree_ctrl);
        File *file = &file_tree_ctrl->m_file;
        ASSERT_FATAL(file);
        file->m_is_selected = false;
        file_tree_ctrl->Colour_Update();
    }
}
