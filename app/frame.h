#pragma once

#include <cstdint>

#include <wx/frame.h>

#include "menus/menu_analyze.h"
#include "menus/menu_edit.h"
#include "menus/menu_file.h"
#include "menus/menu_help.h"
#include "menus/menu_options.h"
#include "menus/menu_process.h"
#include "menus/menu_view.h"
#include "sound/project.h"

class Display;
class StatusBar;
class WindowFiles;
class WindowSplitter;
class wxMenuBar;

// The program's only top-level window. It owns the project and the menu objects,
// lays out the panes (files and log above, the display below), routes the menu
// commands and the program's events, and keeps its geometry, the splitters and the
// last directories in the configuration. Closing it ends the program, without any
// question about unsaved files.
class Frame : public wxFrame
{
public:
    Frame();
    ~Frame() override;

    // Moves a restored position that lies far off back onto the display that holds
    // the frame now, with a message.
    void WindowPosition_Check(int32_t &x, int32_t &y);

    Project m_project;
    Menu_File m_menu_file;
    Menu_Edit m_menu_edit;
    Menu_View m_menu_view;
    Menu_Analyze m_menu_analyze;
    Menu_Process m_menu_process;
    Menu_Options m_menu_options;
    Menu_Help m_menu_help;
    wxMenuBar *m_menu_bar = nullptr;
    WindowSplitter *m_splitter_1 = nullptr;
    WindowSplitter *m_splitter_2 = nullptr;
    WindowFiles *m_window_files = nullptr;
    Display *m_display = nullptr;
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_w = 0;
    int32_t m_h = 0;
    bool m_maximized = false;
    bool m_display_focused = false;

private:
    void OnSize(wxSizeEvent &event);
    void OnMove(wxMoveEvent &event);
    void OnMaximize(wxMaximizeEvent &event);
    void OnChar(wxKeyEvent &event);
    void OnDisplayUpdate(wxCommandEvent &event);
    void OnForwardToWindowFiles(wxCommandEvent &event);
    void OnOpenAdd(wxCommandEvent &event);
    void OnSaveSelected(wxCommandEvent &event);
    void OnSaveAll(wxCommandEvent &event);
    void OnClose(wxCommandEvent &event);
    void OnExit(wxCommandEvent &event);
    void OnLevels(wxCommandEvent &event);
    void OnConfigDelete(wxCommandEvent &event);

    StatusBar *m_status_bar = nullptr;
    StatusBar *m_status_bar_previous = nullptr;

    wxDECLARE_EVENT_TABLE();
};
