#pragma once

#include <wx/menu.h>

class Display;
class Frame;
class Project;

constexpr int ID_VIEW__WAVE_SIMPLE = 6009;
constexpr int ID_VIEW__WAVE_MIPMAP = 6010;
constexpr int ID_VIEW__WAVE_FULL = 6011;

// The "&View" menu itself: chooses how the display samples waves and shows the
// current mode as a check mark. The mode belongs to the display.
class Menu_View : public wxMenu
{
public:
    Menu_View(Frame &frame, Project &project);

    void Create();
    // Nothing of the View menu persists.
    void Config_Load() {}
    void Config_Save() {}
    // Attaches the display, once, and sets the check marks from its mode.
    void Display_Set(Display *display);
    // Fatal for a mode other than simple, mipmap and full.
    void SetCheckboxes_WaveView();

    Frame &m_frame;
    Display *m_display = nullptr;
    Project &m_project;
    wxMenu *m_menu_wave;
    wxMenuItem *m_item_simple = nullptr;
    wxMenuItem *m_item_mipmap = nullptr;
    wxMenuItem *m_item_full = nullptr;

private:
    void OnWaveView(wxCommandEvent &event);

    wxDECLARE_EVENT_TABLE();
};
