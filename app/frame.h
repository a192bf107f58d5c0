#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <wx/eventfilter.h>
#include <wx/frame.h>

#include "app/frame_geometry.h"
#include "command/commands.h"
#include "gui/main_window.h"
#include "menus/menu_analyze.h"
#include "menus/menu_edit.h"
#include "menus/menu_file.h"
#include "menus/menu_help.h"
#include "menus/menu_options.h"
#include "menus/menu_play.h"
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
// last directories in the configuration. Closing it ends the program; when files
// have changes not saved it asks first, unless the close cannot be refused.
class Frame : public wxFrame, public MainWindow
{
public:
    Frame();
    ~Frame() override;

    // MainWindow
    wxFrame &Window_Get() override { return *this; }
    Commands &Commands_Get() override { return m_commands; }
    Display *Display_Get() override { return m_display; }
    StatusFields *Status_Get() override;
    void Files_Open(const std::vector<std::string> &paths) override;
    // The fit of a first open, the layout, the trees, the focus.
    void Files_Opened(bool had_waves) override;
    // The display, the trees and the status bar show the state the project is in.
    void Project_Show() override;
    void Changes_Show() override;
    // Stops playback, if any: called before every command that changes or frees
    // waves' samples.
    void Playback_Stop() override;

    // While a menu of the window is open (and in the event that closed it), keys
    // are the menu's: none reaches the window's key hooks or panes.
    bool Menu_IsOpen() const { return m_menus_open > 0; }

    Project m_project;
    // Every change the user makes goes through it.
    Commands m_commands{m_project};
    Menu_File m_menu_file;
    Menu_Edit m_menu_edit;
    Menu_View m_menu_view;
    Menu_Analyze m_menu_analyze;
    Menu_Process m_menu_process;
    Menu_Play m_menu_play;
    Menu_Options m_menu_options;
    Menu_Help m_menu_help;
    wxMenuBar *m_menu_bar = nullptr;
    WindowSplitter *m_splitter_1 = nullptr;
    WindowSplitter *m_splitter_2 = nullptr;
    WindowFiles *m_window_files = nullptr;
    Display *m_display = nullptr;
    // Where the frame stands and its size, restored and kept.
    FrameGeometry m_geometry;
    bool m_display_focused = false;

private:
    void OnChar(wxKeyEvent &event);
    void OnDisplayUpdate(wxCommandEvent &event);
    void OnForwardToWindowFiles(wxCommandEvent &event);
    // Greys what cannot act: Save without changes, the file commands without
    // files, Process, Analyze and Play without waves, and "New wave"; the Edit
    // menu's own. Run on every change, so that a key never meets a stale state.
    void Menus_Update();
    // "take1.wav — Kelvoran" for the file of the selected waves, or the only file;
    // " *" after the name while it has changes not saved; "Kelvoran" otherwise.
    void Title_Update();
    // Widens the status bar's fields to the texts the display and the menus put there.
    void StatusFields_Fit();
    // Files dropped on any pane; opened once the drop is over.
    void OnDropFiles(wxDropFilesEvent &event);
    void OnCloseWindow(wxCloseEvent &event);

    StatusBar *m_status_bar = nullptr;
    int m_menus_open = 0; // menus shown, and a submenu inside its menu
    // Keeps the keys typed into an open menu away from the window.
    class MenuKeyFilter : public wxEventFilter
    {
    public:
        explicit MenuKeyFilter(const Frame &frame) : m_frame(frame) {}
        int FilterEvent(wxEvent &event) override;

    private:
        const Frame &m_frame;
    } m_menu_key_filter{*this};
};
