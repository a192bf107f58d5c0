#pragma once

class Frame;
class Project;
class wxMenu;

constexpr int ID_OPTIONS__CONFIG_DELETE = 6019;
// The playback settings; carried out by the Play menu's object.
constexpr int ID_OPTIONS__PLAYBACK = 6204;

// The "&Options" menu. Its commands are carried out by the frame and, for
// playback, by the Play menu's object.
class Menu_Options
{
public:
    Menu_Options(Frame &frame, Project &project);

    void Create();

    wxMenu *m_menu; // owned by the menu bar once appended
    Project &m_project;
    Frame &m_frame;
};
