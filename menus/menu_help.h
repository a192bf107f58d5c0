#pragma once

#include <wx/menu.h>

class MainWindow;
class Project;

constexpr int ID_HELP__HELP = 6020;
constexpr int ID_HELP__ABOUT = 6021;

// The "&Help" menu itself: the help book and the about box.
class Menu_Help : public wxMenu
{
public:
    Menu_Help(MainWindow &main, Project &project);

    void Create();

    MainWindow &m_main;
    Project &m_project;

private:
    void OnHelp(wxCommandEvent &event);
    void OnAbout(wxCommandEvent &event);

};
