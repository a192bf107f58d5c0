#pragma once

class MainWindow;
class Project;
class wxMenu;

constexpr int ID_OPTIONS__CONFIG_DELETE = 6019;
constexpr int ID_OPTIONS__UNDO_MEMORY = 6102;
// The playback settings; carried out by the Play menu's object.
constexpr int ID_OPTIONS__PLAYBACK = 6204;

// The "&Options" menu. It carries out its commands but playback's, which the Play
// menu's object carries out; the undo memory is kept here, under "/History"
// "budget_mb".
class Menu_Options
{
public:
    Menu_Options(MainWindow &main, Project &project);

    void Create();
    // The undo memory from the configuration into the project's history; its
    // default is a quarter of the machine's memory. Nothing happens once the
    // configuration has been deleted.
    void Config_Load();
    void Config_Save();
    // The undo memory dialog; "Ok" gives the history its new budget at once.
    void UndoMemory_Edit();
    // "&Delete": removes every setting from the configuration, and from then on
    // the program reads and writes none for the rest of the run.
    static void Config_Delete();

    wxMenu *m_menu; // owned by the menu bar once appended
    Project &m_project;
    MainWindow &m_main;
};
