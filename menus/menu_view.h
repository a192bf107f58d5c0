#pragma once

#include <wx/menu.h>

class Display;
class MainWindow;
class Project;

constexpr int ID_VIEW__WAVE_SIMPLE = 6009;
constexpr int ID_VIEW__WAVE_MIPMAP = 6010;
constexpr int ID_VIEW__WAVE_FULL = 6011;
constexpr int ID_VIEW__ZOOM_FIT = 6400;
constexpr int ID_VIEW__ZOOM_RANGE = 6401;
constexpr int ID_VIEW__SCALES_DB = 6402;
constexpr int ID_VIEW__ZOOM_IN = 6403;
constexpr int ID_VIEW__ZOOM_OUT = 6404;

// The "&View" menu itself: chooses how the display samples waves and shows the
// current mode as a check mark, zooms to fit or to the time range, and sets the
// scales' unit. The mode and the unit belong to the display. It also passes the
// display's zoom and cursor keys on from whichever pane has the focus.
class Menu_View : public wxMenu
{
public:
    Menu_View(MainWindow &main, Project &project);

    void Create();
    // Nothing of the View menu persists.
    void Config_Load() {}
    void Config_Save() {}
    // Attaches the display, once, and sets the check marks from its mode.
    void Display_Set(Display *display);
    // Fatal for a mode other than simple, mipmap and full.
    void SetCheckboxes_WaveView();

    MainWindow &m_main;
    Display *m_display = nullptr;
    Project &m_project;
    wxMenu *m_menu_wave;
    wxMenuItem *m_item_simple = nullptr;
    wxMenuItem *m_item_mipmap = nullptr;
    wxMenuItem *m_item_full = nullptr;
    wxMenuItem *m_item_scales_db = nullptr;

    // Whether the view keys typed while `focus` has the focus go to the display:
    // the display takes them itself, an editable text keeps them all, a tree keeps
    // its arrows, Home and End.
    static bool Key_IsForDisplay(const wxWindow *focus, const wxWindow *display, int key_code);

private:
    void OnWaveView(wxCommandEvent &event);
    void OnZoomFit(wxCommandEvent &event);
    void OnZoomRange(wxCommandEvent &event);
    void OnZoomRangeUpdate(wxUpdateUIEvent &event);
    void OnScalesDb(wxCommandEvent &event);
    void OnCharHook(wxKeyEvent &event);
};
