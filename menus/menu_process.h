#pragma once

#include <wx/menu.h>

class DialogResample;
class MainWindow;
class Project;

constexpr int ID_PROCESS__SAMPLERATE_HALF = 6014;
constexpr int ID_PROCESS__SAMPLERATE_DOUBLE = 6015;
constexpr int ID_PROCESS__RESAMPLE = 6016;
constexpr int ID_PROCESS__AMPLIFY_DOUBLE = 6018;

// The "&Process" menu's handler: runs the main window's commands on the display's
// selected waves and has the display laid out again. It binds its commands on the
// main window; the bar shows m_menu. It owns the Resample dialog for the whole
// run, so the dialog keeps its accepted values between commands.
class Menu_Process : public wxEvtHandler
{
public:
    Menu_Process(MainWindow &main, Project &project);
    ~Menu_Process() override;

    // Appends the four commands to m_menu.
    void Create();
    // The Resample dialog's settings; nothing happens once the configuration has
    // been deleted.
    void Config_Load();
    void Config_Save();

    // Sends EVENT_TYPE__DISPLAY_UPDATE to the main window.
    void DisplayUpdate_Send();

    wxMenu *m_menu; // owned by the menu bar once appended
    Project &m_project;
    MainWindow &m_main;
    DialogResample *m_dialog_resample = nullptr; // made by Create

private:
    // Amplify acts on the display's time range when one is set; the others on whole waves still.
    bool Range_IsSet() const;
    void OnSamplerateHalf(wxCommandEvent &event);
    void OnSamplerateDouble(wxCommandEvent &event);
    void OnResample(wxCommandEvent &event);
    void OnAmplifyDouble(wxCommandEvent &event);

};
