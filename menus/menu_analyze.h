#pragma once

class MainWindow;
class Project;
class wxMenu;

constexpr int ID_ANALYZE__LEVELS = 6012;

// The "&Analyze" menu: the peak levels of the selected waves in a box. Not an event
// handler: the frame routes the command here.
class Menu_Analyze
{
public:
    Menu_Analyze(MainWindow &main, Project &project);

    void Create();
    void Levels_Analyze();

    wxMenu *m_menu; // owned by the menu bar once appended
    Project &m_project;
    MainWindow &m_main;
};
