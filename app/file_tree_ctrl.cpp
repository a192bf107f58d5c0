/*
 * Shows one file as a tree and turns clicks, keys and popup menus into changes of that file, made
 * through m_commands. The items are a copy of the file's wave list, so the wave operations end in
 * Rebuild: positions kept in the item data go stale once the list changes. Removing waves and
 * editing samples first copy the tree's selection into the file with Selection_ToFile, then hand
 * that set to the command. The file's mark is separate from the selection: it lives in
 * m_file.m_is_selected and shows as the background colour.
 */
#include "app/file_tree_ctrl.h"

#include <algorithm>
#include <vector>

#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/tooltip.h>

#include "base/message.h"
#include "command/commands.h"
#include "dialogs/dialog_file_properties.h"
#include "dialogs/dialog_file_waves.h"
#include "dialogs/dialog_samples.h"
#include "gui/event_types.h"
#include "gui/string_wx.h"
#include "sound/file.h"
#include "sound/project.h"

// These handlers run before the generic tree's own for the same event, so one that does not call
// Skip keeps the tree from acting on it.
wxBEGIN_EVENT_TABLE(FileTreeCtrl, FileTreeCtrlBase)
    EVT_TREE_ITEM_COLLAPSING(wxID_ANY, FileTreeCtrl::OnItemCollapsing)
    EVT_TREE_ITEM_MENU(wxID_ANY, FileTreeCtrl::OnItemRClick)
    EVT_TREE_SEL_CHANGING(wxID_ANY, FileTreeCtrl::OnSelChanging)
    EVT_LEFT_DOWN(FileTreeCtrl::OnLeftDown)
    EVT_MENU(FILE_TREE_CTRL_MENU__WAVES_MANAGE, FileTreeCtrl::OnMenuWavesManage)
    EVT_MENU(FILE_TREE_CTRL_MENU__PROPERTIES, FileTreeCtrl::OnMenuProperties)
    EVT_MENU(FILE_TREE_CTRL_MENU__WAVES_REMOVE, FileTreeCtrl::OnMenuWavesRemove)
    EVT_MENU(FILE_TREE_CTRL_MENU__SAMPLES_INSERT, FileTreeCtrl::OnMenuSamplesInsert)
    EVT_MENU(FILE_TREE_CTRL_MENU__SAMPLES_REMOVE, FileTreeCtrl::OnMenuSamplesRemove)
    EVT_CHAR(FileTreeCtrl::OnChar)
wxEND_EVENT_TABLE()

FileTreeCtrl::FileTreeCtrl(File &file, Project &project, Commands &commands, wxWindow *parent, wxWindowID id,
                           const wxPoint &pos, const wxSize &size, long style, const wxValidator &validator,
                           const wxString &name)
    : FileTreeCtrlBase(file, project, parent, id, pos, size, style, validator, name), m_commands(commands)
{
    Populate();
    // A mark kept over a rebuild is shown at once, so the tree never hides which
    // files "Save selected files" will write.
    if (m_file.m_is_selected)
        Colour_Update();
}

// The suffixes add up: a file at place 2 with no waves and unsaved changes reads "File 2 (empty)
// *".
wxString FileTreeCtrl::Label_Get() const
{
    // A file that holds no wave (one refused on loading) says so.
    return wxString::Format("File %d", int(m_file.m_project_ix)) + (m_file.m_containing_waves_num ? "" : " (empty)") +
           (m_file.IsChanged() ? " *" : "");
}

void FileTreeCtrl::Label_Update()
{
    const wxTreeItemId root = GetRootItem();
    // The text is set only when it differs, so a call that finds nothing new causes no repaint.
    if (root.IsOk() && GetItemText(root) != Label_Get())
        SetItemText(root, Label_Get());
    // The label is the file's number; its name is under the pointer.
    const wxString name = m_file.m_file_name.empty() ? wxString("(no name yet)") : String_ToWx(m_file.m_file_name);
    if (!GetToolTip() || GetToolTip()->GetTip() != name)
        SetToolTip(name);
}

// Needs an empty tree, as a tree control takes only one root; Rebuild deletes the items first.
void FileTreeCtrl::Populate()
{
    const wxTreeItemId root = AddRoot(Label_Get(), -1, -1,
                                      new FileTreeItemData(FILE_TREE_CTRL_ITEM_TYPE__FILE, m_file.m_project_ix));
    // The label gives the position in the file, then the wave's m_project_ix: the third wave here,
    // with m_project_ix 7, reads "2 Wave 7". The item data keeps the position, 2, which is what
    // the wave commands take.
    for (int32_t i = 0; i < m_file.m_containing_waves_num; ++i)
        AppendItem(root, wxString::Format("%d Wave %d", int(i), int(m_file.m_waves[size_t(i)]->m_project_ix)), -1,
                   -1, new FileTreeItemData(FILE_TREE_CTRL_ITEM_TYPE__WAVE, i));
    Expand(root);
    Label_Update();
}

// The selection goes with the old items, and item ids or item data fetched before the call must
// not be used after it.
void FileTreeCtrl::Rebuild()
{
    DeleteAllItems();
    Populate();
}

void FileTreeCtrl::Selection_ToFile()
{
    m_file.m_selected_waves.clear();
    wxArrayTreeItemIds selections;
    GetSelections(selections);
    // The test comes before the decrement, so the unsigned index ends cleanly at 0: three
    // selections are visited as 2, 1, 0.
    for (size_t i = selections.size(); i-- > 0;)
    {
        const wxTreeItemId item_id = selections[i];
        wxASSERT(item_id.IsOk ());
        if (!item_id.IsOk())
            continue;
        const auto *item_data = static_cast<const FileTreeItemData *>(GetItemData(item_id));
        wxASSERT(item_data->m_type == FILE_TREE_CTRL_ITEM_TYPE__WAVE);
        // The file item is no wave position.
        if (item_data->m_type != FILE_TREE_CTRL_ITEM_TYPE__WAVE)
            continue;
        m_file.m_selected_waves.insert(item_data->m_ix);
    }
}

// White (255, 255, 255) becomes (235, 245, 255). The sums are made and clamped as int, so a dark
// red of 12 ends at 0 instead of wrapping round to 248.
wxColour FileTreeCtrl::Colour_Marked(const wxColour &colour)
{
    return wxColour(static_cast<unsigned char>(std::clamp(int(colour.Red()) - 20, 0, 255)),
                    static_cast<unsigned char>(std::clamp(int(colour.Green()) - 10, 0, 255)), colour.Blue());
}

void FileTreeCtrl::Colour_Update()
{
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    SetBackgroundColour(m_file.m_is_selected ? Colour_Marked(window) : window);
    Refresh(true);
}

// The event climbs to the frame, which reads the type in its integer value and sends an event of
// that type to the files panel. ProcessEvent returns after the handlers have run, so a caller may
// set a new mark straight away.
void FileTreeCtrl::File_SelectExclusive()
{
    wxNotifyEvent event(EVENT_TYPE__FORWARD_TO_WINDOW_FILES, GetId());
    event.SetInt(int(EVENT_TYPE__FILES_UNSELECT));
    event.SetEventObject(this);
    GetEventHandler()->ProcessEvent(event);
    DisplayUpdate_Send();
}

void FileTreeCtrl::DisplayUpdate_Send()
{
    wxNotifyEvent event(EVENT_TYPE__DISPLAY_UPDATE, GetId());
    event.SetEventObject(this);
    GetEventHandler()->ProcessEvent(event);
}

// `first` is left as it was when nothing is selected. The tree owns the returned data, which lives
// only as long as its item.
FileTreeItemData *FileTreeCtrl::Selection_GetFirst(wxTreeItemId &first)
{
    wxArrayTreeItemIds selections;
    if (GetSelections(selections) == 0)
        return nullptr;
    first = selections[0];
    if (!first.IsOk())
        return nullptr;
    return static_cast<FileTreeItemData *>(GetItemData(first));
}

void FileTreeCtrl::PopupMenu_File(const wxTreeItemId &id, const wxPoint &point)
{
    wxASSERT(id.IsOk ());
    wxMenu menu("Menu for file", 0);
    menu.Append(FILE_TREE_CTRL_MENU__WAVES_MANAGE, "Manage wave(s) (ins)", "");
    menu.Append(FILE_TREE_CTRL_MENU__PROPERTIES, "Properties", "");
    // PopupMenu returns once the menu is closed, so the menu can live on the stack; the chosen
    // command reaches the EVT_MENU entries of this class.
    PopupMenu(&menu, point);
}

void FileTreeCtrl::PopupMenu_Wave(const wxTreeItemId &id, const wxPoint &point)
{
    wxASSERT(id.IsOk ());
    wxMenu menu("Menu for wave", 0);
    menu.Append(FILE_TREE_CTRL_MENU__WAVES_REMOVE, "Remove wave(s) (del)", "");
    menu.Append(FILE_TREE_CTRL_MENU__SAMPLES_INSERT, "Samples insert", "");
    menu.Append(FILE_TREE_CTRL_MENU__SAMPLES_REMOVE, "Samples remove", "");
    PopupMenu(&menu, point);
}

void FileTreeCtrl::Waves_Manage()
{
    std::vector<int32_t> wave_ixs;
    if (DialogFileAddRemoveWaves(this, m_file, m_project).Waves_Ask(wave_ixs))
        m_commands.File_Waves_Set(uint32_t(m_file.m_project_ix), wave_ixs);
    // Runs after a cancelled dialog too, which therefore also clears the selection.
    Rebuild();
}

void FileTreeCtrl::Properties_Show()
{
    FileProperties properties;
    if (DialogFileProperties(this, m_file).Properties_Ask(properties))
        m_commands.File_Properties_Set(uint32_t(m_file.m_project_ix), properties);
}

void FileTreeCtrl::Waves_Remove()
{
    Selection_ToFile();
    m_commands.File_Waves_Remove(uint32_t(m_file.m_project_ix), m_file.m_selected_waves);
    // The remaining waves need new positions: with 0, 1 and 2 in the tree and 1 removed, the
    // former 2 becomes 1.
    Rebuild();
}

void FileTreeCtrl::Waves_Samples_InsertRemove(bool insert)
{
    Selection_ToFile();
    if (m_file.m_selected_waves.empty())
    {
        Message_ProgramError("FileProperties::Waves_Samples_InsertRemove () :  no waves selected");
        return;
    }
    uint64_t samples_num = 0;
    // samples_num means something only when this answers true, so the dialog receives both values.
    const bool is_samples_num_known = m_file.SelectedWaves_GetSamplesNum(samples_num);

    DialogSamples dialog(this, insert ? "Insert samples" : "Remove samples", insert);
    if (dialog.ShowModal_Samples(is_samples_num_known, samples_num))
    {
        m_commands.File_Samples_InsertRemove(uint32_t(m_file.m_project_ix), m_file.m_selected_waves, insert,
                                             dialog.m_offset, dialog.m_count, dialog.m_update_file_info);
        DisplayUpdate_Send();
    }
    Rebuild();
}

void FileTreeCtrl::OnItemCollapsing(wxTreeEvent &event)
{
    // Refusing every collapse keeps the wave items in view and within reach of the selection.
    event.Veto();
}

void FileTreeCtrl::OnItemRClick(wxTreeEvent &event)
{
    wxTreeItemId first;
    const FileTreeItemData *data = Selection_GetFirst(first);
    if (data)
    {
        // The menu follows the selection, not the item under the mouse.
        const wxPoint point = event.GetPoint();
        switch (data->m_type)
        {
        case FILE_TREE_CTRL_ITEM_TYPE__FILE: PopupMenu_File(first, point); break;
        case FILE_TREE_CTRL_ITEM_TYPE__WAVE: PopupMenu_Wave(first, point); break;
        default:
            Message_Error("FileTreeCtrl::OnItemRClick () :  item have unknown type %d", int(data->m_type));
            break;
        }
    }
    // The chosen command may have rebuilt the tree by now, so `first` and `data` must not be used
    // here.
    event.Skip();
}

void FileTreeCtrl::OnSelChanging(wxTreeEvent &event)
{
    wxArrayTreeItemIds selections;
    if (GetSelections(selections) == 0)
        return;
    // One item can speak for the whole selection, because a mix of types is refused below. With a
    // wave selected, a move to the root is vetoed; with nothing selected, either type may come
    // first. Selection_ToFile relies on this when it asserts that its items are waves.
    const wxTreeItemId first = selections[0];
    const wxTreeItemId next = event.GetItem();
    if (!first.IsOk() || !next.IsOk())
        return;
    const auto *first_data = static_cast<const FileTreeItemData *>(GetItemData(first));
    const auto *next_data = static_cast<const FileTreeItemData *>(GetItemData(next));
    if (first_data && next_data && first_data->m_type != next_data->m_type)
        event.Veto();
}

void FileTreeCtrl::OnLeftDown(wxMouseEvent &event)
{
    // Skipped so that the tree still does its own click handling, which selects the item, after
    // this handler returns.
    event.Skip();
    if (event.ControlDown())
        m_file.m_is_selected = !m_file.m_is_selected;
    else
    {
        // Has to come before the mark is set, since it clears this file's mark with the others.
        // With files 1 and 2 marked, a plain click in file 3's tree leaves only 3; a Ctrl click in
        // file 1's tree then gives 1 and 3.
        File_SelectExclusive();
        m_file.m_is_selected = true;
    }
    Colour_Update();
}

// The first selected item decides what a key means: Insert works on the file item, Delete on wave
// items. Other keys are skipped, so the tree's own navigation and the parent window still get
// them.
void FileTreeCtrl::OnChar(wxKeyEvent &event)
{
    wxArrayTreeItemIds selections;
    if (GetSelections(selections) == 0)
    {
        event.Skip();
        return;
    }
    const wxTreeItemId item_id = selections[0];
    wxASSERT(item_id.IsOk ());
    const auto *data = item_id.IsOk() ? static_cast<const FileTreeItemData *>(GetItemData(item_id)) : nullptr;
    if (!data)
    {
        event.Skip();
        return;
    }
    const int key = event.GetKeyCode();
    switch (data->m_type)
    {
    case FILE_TREE_CTRL_ITEM_TYPE__FILE:
        if (key == WXK_INSERT)
        {
            Waves_Manage();
            return;
        }
        break;
    case FILE_TREE_CTRL_ITEM_TYPE__WAVE:
        if (key == WXK_DELETE)
        {
            // This rebuilds the tree and deletes the item behind `data`, so the handler returns
            // without touching it again.
            Waves_Remove();
            return;
        }
        break;
    default: Message_Error("FileTreeCtrl::OnChar () :  wrong selected item 0 type %d", int(data->m_type)); break;
    }
    event.Skip();
}

void FileTreeCtrl::OnMenuWavesManage(wxCommandEvent &)
{
    Waves_Manage();
}

void FileTreeCtrl::OnMenuProperties(wxCommandEvent &)
{
    Properties_Show();
}

void FileTreeCtrl::OnMenuWavesRemove(wxCommandEvent &)
{
    Waves_Remove();
}

void FileTreeCtrl::OnMenuSamplesInsert(wxCommandEvent &)
{
    Waves_Samples_InsertRemove(true);
}

void FileTreeCtrl::OnMenuSamplesRemove(wxCommandEvent &)
{
    Waves_Samples_InsertRemove(false);
}
