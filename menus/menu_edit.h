#pragma once

#include "sound/time_range.h"

class MainWindow;
class Project;
class wxMenu;
class wxString;

constexpr int ID_EDIT__UNDO = 6100;
constexpr int ID_EDIT__REDO = 6101;
constexpr int ID_EDIT__CUT = 6110;
constexpr int ID_EDIT__COPY = 6111;
constexpr int ID_EDIT__PASTE = 6112;
constexpr int ID_EDIT__DELETE = 6113;
constexpr int ID_EDIT__CROP = 6114;
constexpr int ID_EDIT__SILENCE_INSERT = 6115;
constexpr int ID_EDIT__SELECT_ALL = 6116;
constexpr int ID_EDIT__SELECT_NONE = 6117;

// The "&Edit" menu: undo and redo of the project's history, each naming the step
// it would take and greyed when there is none; then the commands on the display's
// time range (cut, copy, paste at the cursor, delete, crop, silence of the range's
// length at the cursor, select all), each greyed when it cannot act. The clipboard
// they share lives here, inside the program. Not an event handler: the frame
// routes the commands here and shows what they changed.
class Menu_Edit
{
public:
    Menu_Edit(MainWindow &main, Project &project);

    // Fills the menu and binds its commands, and the Del key of the display, on
    // the main window.
    void Create();
    // The labels and the greying from the history's steps now.
    void Items_Update();
    // Runs the range command `id` (ID_EDIT__CUT … ID_EDIT__SELECT_ALL) on the selected
    // waves through the frame's commands. True when the waves or the range changed
    // and the frame has something to show.
    bool Range_Command(int id);

    // "&Undo Sample rate half\tCtrl+Z", "&Undo\tCtrl+Z" without a step; the same for Redo.
    static wxString Label_Get(bool undo, const wxString &action);

    wxMenu *m_menu; // owned by the menu bar once appended
    Clipboard m_clipboard;
    // A Del pressed outside the display: its accelerator must not delete the range.
    bool m_delete_elsewhere = false;
    Project &m_project;
    MainWindow &m_main;
};
