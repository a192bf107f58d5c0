#pragma once

class Frame;
class Project;
class wxMenu;
class wxString;

constexpr int ID_EDIT__UNDO = 6100;
constexpr int ID_EDIT__REDO = 6101;

// The "&Edit" menu: undo and redo of the project's history, each naming the step
// it would take and greyed when there is none. Not an event handler: the frame
// routes the commands here and shows what they changed.
class Menu_Edit
{
public:
    Menu_Edit(Frame &frame, Project &project);

    void Create();
    // The labels and the greying from the history's steps now.
    void Items_Update();
    bool Undo();
    bool Redo();

    // "&Undo Sample rate half\tCtrl+Z", "&Undo\tCtrl+Z" without a step; the same for Redo.
    static wxString Label_Get(bool undo, const wxString &action);

    wxMenu *m_menu; // owned by the menu bar once appended
    Project &m_project;
    Frame &m_frame;
};
