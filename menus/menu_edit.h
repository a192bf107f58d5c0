#pragma once

class Frame;
class Project;
class wxMenu;

// The "&Edit" menu: a separator and no commands yet.
class Menu_Edit
{
public:
    Menu_Edit(Frame &frame, Project &project);

    void Create();

    wxMenu *m_menu; // owned by the menu bar once appended
    Project &m_project;
    Frame &m_frame;
};
