/*
 * Offers undo, redo and the time range commands, and greys each one that could not act now. A
 * choice or key reaches a handler bound on the main window, which calls the frame's commands,
 * directly for undo and redo and through Range_Command for the rest, and has the project shown
 * again when something changed. Items_Update works the labels and greying out afresh after a range
 * command and whenever a menu opens. Create has to run before it, since it finds the items by
 * their ids.
 */
#include "menus/menu_edit.h"

#include <wx/frame.h>
#include <wx/menu.h>

#include "command/commands.h"
#include "gui/main_window.h"
#include "gui/string_wx.h"
#include "sound/project.h"
#include "view/display.h"

namespace {

// One wave with samples is enough to make Select all useful; no waves, or empty ones alone, give
// false.
bool Waves_HaveSamples(const Project &project)
{
    for (uint32_t i = 0; i < project.m_waves_num; ++i)
        if (!Display::Wave_IsEmpty(*project.m_waves[i]))
            return true;
    return false;
}

} // namespace

Menu_Edit::Menu_Edit(MainWindow &main, Project &project) : m_menu(new wxMenu(0)), m_project(project), m_main(main)
{
}

void Menu_Edit::Create()
{
    m_menu->Append(ID_EDIT__UNDO, Label_Get(true, wxString()), "Undo the last change");
    wxMenuItem *redo = m_menu->Append(ID_EDIT__REDO, Label_Get(false, wxString()), "Redo the last undone change");
    // A label can name one key only, so Ctrl+Y is added beside the label's Ctrl+Shift+Z.
    redo->AddExtraAccel(wxAcceleratorEntry(wxACCEL_CTRL, 'Y', ID_EDIT__REDO));
    m_menu->AppendSeparator();
    m_menu->Append(ID_EDIT__CUT, "Cu&t\tCtrl+X", "Move the time range to the clipboard");
    m_menu->Append(ID_EDIT__COPY, "&Copy\tCtrl+C", "Copy the time range to the clipboard");
    m_menu->Append(ID_EDIT__PASTE, "&Paste\tCtrl+V", "Insert the clipboard at the cursor");
    m_menu->Append(ID_EDIT__DELETE, "&Delete\tDel", "Remove the time range");
    m_menu->Append(ID_EDIT__CROP, "C&rop to range", "Keep only the time range");
    m_menu->Append(ID_EDIT__SILENCE_INSERT, "&Insert silence", "Insert silence at the cursor");
    m_menu->AppendSeparator();
    m_menu->Append(ID_EDIT__SELECT_ALL, "Select &all\tCtrl+A", "Select the whole time");
    m_menu->Append(ID_EDIT__SELECT_NONE, "Select &none\tCtrl+Shift+A", "Clear the time range");
    Items_Update();

    wxFrame &frame = m_main.Window_Get();
    frame.Bind(
        wxEVT_MENU,
        [this](wxCommandEvent &) {
            // When nothing was undone the window stays as it is, without a new layout.
            if (m_main.Commands_Get().Undo().IsDone())
                m_main.Project_Show();
        },
        ID_EDIT__UNDO);
    frame.Bind(
        wxEVT_MENU,
        [this](wxCommandEvent &) {
            if (m_main.Commands_Get().Redo().IsDone())
                m_main.Project_Show();
        },
        ID_EDIT__REDO);
    // One handler serves the whole id range 6110 to 6117, so a new range command needs an id
    // between Cut and Select none, and a case in Range_Command.
    frame.Bind(
        wxEVT_MENU,
        [this](wxCommandEvent &event) {
            // Del reaches the menu as its accelerator from any pane that leaves the
            // key alone; only the display's Del is for the range (the key hook sends it).
            if (event.GetId() == ID_EDIT__DELETE && m_delete_elsewhere)
                return;
            if (Range_Command(event.GetId()))
                m_main.Project_Show();
            // Runs after a refused command too, and after Select none, which changes the range but
            // answers false.
            Items_Update();
        },
        ID_EDIT__CUT, ID_EDIT__SELECT_NONE);
    frame.Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent &event) {
        Items_Update();
        // Skipped so that other handlers of the opening menu still get the event.
        event.Skip();
    });
    frame.Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent &event) {
        if (event.GetKeyCode() == WXK_DELETE && event.GetModifiers() == wxMOD_NONE)
        {
            // The command is sent straight to the window and the key is not skipped, so the
            // accelerator cannot delete a second time.
            if (m_main.Display_Get() && wxWindow::FindFocus() == m_main.Display_Get())
            {
                m_main.Window_Get().ProcessCommand(ID_EDIT__DELETE);
                return;
            }
            // The accelerator, if it comes, comes within this key press.
            m_delete_elsewhere = true;
            // Runs once the current event has been handled, so the flag covers this key press and
            // a later choice of Delete from the menu works again.
            m_main.Window_Get().CallAfter([this] { m_delete_elsewhere = false; });
        }
        event.Skip();
    });
}

wxString Menu_Edit::Label_Get(bool undo, const wxString &action)
{
    wxString label = undo ? "&Undo" : "&Redo";
    if (!action.empty())
    {
        // An ampersand in the name is text, not a mnemonic.
        wxString text = action;
        // An action "Cut & fade" gives the label "&Undo Cut && fade", which shows a single
        // ampersand.
        text.Replace("&", "&&");
        label += " " + text;
    }
    return label + (undo ? "\tCtrl+Z" : "\tCtrl+Shift+Z");
}

void Menu_Edit::Items_Update()
{
    const History &history = m_project.m_history;
    m_menu->SetLabel(ID_EDIT__UNDO, Label_Get(true, String_ToWx(history.Undo_GetName())));
    m_menu->Enable(ID_EDIT__UNDO, history.Undo_IsPossible());
    m_menu->SetLabel(ID_EDIT__REDO, Label_Get(false, String_ToWx(history.Redo_GetName())));
    m_menu->Enable(ID_EDIT__REDO, history.Redo_IsPossible());

    // The display comes after the menus: until then nothing has a range.
    const Display *display = m_main.Display_Get();
    // Waves_Get turns the selection into waves of the project, so a selection that yields none
    // counts as nothing selected.
    const bool selected = display && !m_project.Waves_Get(display->Selection_Get()).empty();
    const bool range = display && display->Range_IsSet() && selected;
    for (const int id : {ID_EDIT__CUT, ID_EDIT__COPY, ID_EDIT__DELETE, ID_EDIT__CROP, ID_EDIT__SILENCE_INSERT})
        m_menu->Enable(id, range);
    // One wave pastes into every selected one; more only into as many.
    const size_t clipboard_num = m_clipboard.waves.size();
    // With three waves selected, a clipboard of one or three waves can be pasted, one of two
    // cannot.
    m_menu->Enable(ID_EDIT__PASTE, display && selected && clipboard_num &&
                                       (clipboard_num == 1 ||
                                        clipboard_num == m_project.Waves_Get(display->Selection_Get()).size()));
    m_menu->Enable(ID_EDIT__SELECT_ALL, display && Waves_HaveSamples(m_project));
    m_menu->Enable(ID_EDIT__SELECT_NONE, display && display->Range_IsSet());
}

// Needs the display to exist, as it is used without a test. True asks the caller to show the
// project again.
bool Menu_Edit::Range_Command(int id)
{
    Display &display = *m_main.Display_Get();
    Commands &commands = m_main.Commands_Get();
    const WaveSelection &selection = display.Selection_Get();
    // Held in its own variable because the cursor is placed by it after the command has changed
    // the waves.
    const TimeRange range = display.Range_GetTime();
    CommandResult result;
    switch (id)
    {
    case ID_EDIT__CUT: result = commands.Range_Cut(selection, range, m_clipboard); break;
    case ID_EDIT__COPY:
        // Changes no wave: only Paste's greying.
        commands.Range_Copy(selection, range, m_clipboard);
        Items_Update();
        return false;
    case ID_EDIT__PASTE: result = commands.Clipboard_Paste(selection, display.Cursor_GetMoment(), m_clipboard); break;
    case ID_EDIT__DELETE: result = commands.Range_Delete(selection, range); break;
    case ID_EDIT__CROP: result = commands.Range_Crop(selection, range); break;
    case ID_EDIT__SILENCE_INSERT:
        // The range stays: the same length can go in again.
        return commands.Silence_Insert(selection, display.Cursor_GetMoment(), range.end - range.begin).IsDone();
    case ID_EDIT__SELECT_ALL: return display.Range_SelectAll();
    case ID_EDIT__SELECT_NONE: display.Range_Clear(); return false;
    default: return false;
    }
    // A command that was not done leaves cursor and range alone. After a cut or delete from moment
    // 200 to 500 the cursor stands at 200; after a crop it stands at 0, where the kept part now
    // begins; a paste does not move it here.
    if (!result.IsDone())
        return false;
    // The range's time is gone or moved: the cursor marks where it was.
    if (id == ID_EDIT__CROP)
        display.Cursor_FromMoment(0);
    else if (id != ID_EDIT__PASTE)
        display.Cursor_FromMoment(range.begin);
    display.Range_Clear();
    return true;
}
