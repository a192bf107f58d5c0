#pragma once

class Frame;
class Project;
class wxMenu;

constexpr int ID_OPTIONS__CONFIG_DELETE = 6019;

// The "&Options" menu. Its command is carried out by the frame.
class Menu_Options
{
public:
    Menu_Options(Frame &frame, Project &project);

    void Create();

    wxMenu *m_menu; // owned by the menu bar once appended
    Project &m_project;
    Frame &m_frame;
};
