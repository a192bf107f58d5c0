#pragma once

#include <wx/menu.h>

class Frame;
class Project;

constexpr int ID_PROCESS__SAMPLERATE_HALF = 6014;
constexpr int ID_PROCESS__SAMPLERATE_DOUBLE = 6015;
constexpr int ID_PROCESS__RESAMPLE = 6016;
constexpr int ID_PROCESS__AMPLIFY_DOUBLE = 6018;

// The "&Process" menu's handler object; its commands come later. The object is an
// event handler on the frame's chain; the bar shows m_menu.
class Menu_Process : public wxMenu
{
public:
    Menu_Process(Frame &frame, Project &project);

    void Create();
    void Config_Load() {}
    void Config_Save() {}

    wxMenu *m_menu; // owned by the menu bar once appended
    Project &m_project;
    Frame &m_frame;
};
