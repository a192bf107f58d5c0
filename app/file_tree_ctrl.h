#pragma once

#include <cstdint>

#include <wx/treectrl.h> // the generic tree comes with it
#include <wx/generic/treectlg.h>

class Commands;
class File;
class Project;
class wxMenu;

constexpr int32_t FILE_TREE_CTRL_ITEM_TYPE__FILE = 1;
constexpr int32_t FILE_TREE_CTRL_ITEM_TYPE__WAVE = 2;

// The popup menus' commands; the identifiers are local to the popup menus.
constexpr int FILE_TREE_CTRL_MENU__WAVES_MANAGE = 0;
constexpr int FILE_TREE_CTRL_MENU__PROPERTIES = 1;
constexpr int FILE_TREE_CTRL_MENU__WAVES_REMOVE = 2;
constexpr int FILE_TREE_CTRL_MENU__SAMPLES_INSERT = 3;
constexpr int FILE_TREE_CTRL_MENU__SAMPLES_REMOVE = 4;

constexpr int FILE_TREE_CTRL__WIDTH = 124;
constexpr int FILE_TREE_CTRL__HEIGHT = 100;

// What an item of a file tree stands for: the file (m_ix is the file's place in
// the project) or one of its waves (m_ix is the wave's place in the file).
class FileTreeItemData : public wxTreeItemData
{
public:
    FileTreeItemData(int32_t type, int32_t ix) : m_type(type), m_ix(ix) {}

    int32_t m_type;
    int32_t m_ix;
};

// A tree that shows one file of the project. The generic tree is used on every
// platform: the tree draws its own background, which carries the file's mark.
class FileTreeCtrlBase : public wxGenericTreeCtrl
{
public:
    FileTreeCtrlBase(File &file, Project &project, wxWindow *parent, wxWindowID id, const wxPoint &pos,
                     const wxSize &size, long style, const wxValidator &validator, const wxString &name)
        : wxGenericTreeCtrl(parent, id, pos, size, style, validator, name), m_project(project), m_file(file)
    {
    }

    // Deletes all items and adds them again from the file.
    virtual void Rebuild() = 0;
    // Makes the file's m_selected_waves the positions of the selected wave items.
    virtual void Selection_ToFile() = 0;

    Project &m_project;
    File &m_file;
};

// The tree of one file: the root "File %d" (" *" after it while the file has
// changes not saved) and one child "%d Wave %d" per wave.
// A click marks the file (Ctrl adds it to the marked ones or takes it out); the
// selection never mixes the file item with wave items; the popup menus, Insert and
// Delete reach the file's dialogs and wave commands.
class FileTreeCtrl : public FileTreeCtrlBase
{
public:
    FileTreeCtrl(File &file, Project &project, Commands &commands, wxWindow *parent, wxWindowID id,
                 const wxPoint &pos, const wxSize &size, long style, const wxValidator &validator,
                 const wxString &name);

    void Populate();
    void Rebuild() override;
    // The root's label: "File %d", with " *" while the file has changes not saved.
    wxString Label_Get() const;
    void Label_Update();
    void Selection_ToFile() override;
    // The background from the file's mark: tinted when marked.
    void Colour_Update();
    // Clears the marks of all files in all trees, through the frame.
    void File_SelectExclusive();
    void DisplayUpdate_Send();

    void PopupMenu_File(const wxTreeItemId &id, const wxPoint &point);
    void PopupMenu_Wave(const wxTreeItemId &id, const wxPoint &point);

    void Waves_Manage();
    void Properties_Show();
    void Waves_Remove();
    void Waves_Samples_InsertRemove(bool insert);

    // Every change the tree's commands make goes through here.
    Commands &m_commands;

    void OnItemRClick(wxTreeEvent &event);
    void OnChar(wxKeyEvent &event);

    // The tinted background of a marked file: red lowered by 20, green by 10.
    static wxColour Colour_Marked(const wxColour &colour);

private:
    // The item data of the first selected item; null when nothing is selected.
    FileTreeItemData *Selection_GetFirst(wxTreeItemId &first);

    void OnItemCollapsing(wxTreeEvent &event);
    void OnSelChanging(wxTreeEvent &event);
    void OnLeftDown(wxMouseEvent &event);
    void OnMenuWavesManage(wxCommandEvent &event);
    void OnMenuProperties(wxCommandEvent &event);
    void OnMenuWavesRemove(wxCommandEvent &event);
    void OnMenuSamplesInsert(wxCommandEvent &event);
    void OnMenuSamplesRemove(wxCommandEvent &event);

    wxDECLARE_EVENT_TABLE();
};
