/*
 * Runs sample-rate changes, resampling and doubling of volume on the waves selected in the
 * display. The handlers share one path: take the selection from the display, pass it to the main
 * window's commands, then send a display update. Create has to run before the configuration calls
 * and the destructor's counterpart work, since it makes the dialog that Config_Load, Config_Save
 * and OnResample use without a test.
 */
#include "menus/menu_process.h"

#include <wx/config.h>
#include <wx/frame.h>

#include "base/message.h"
#include "command/commands.h"
#include "dialogs/dialog_resample.h"
#include "gui/event_types.h"
#include "gui/main_window.h"
#include "gui/progress_gui.h"
#include "sound/project.h"
#include "view/display.h"


Menu_Process::Menu_Process(MainWindow &main, Project &project)
    : m_menu(new wxMenu(0)), m_project(project), m_main(main)
{
}

Menu_Process::~Menu_Process()
{
    // Hidden between showings, never in a modal loop here: it can go at once.
    delete m_dialog_resample;
}

void Menu_Process::Create()
{
    // Create is for one call: a second would replace this pointer without deleting the first
    // dialog, and append the items again.
    m_dialog_resample = new DialogResample(&m_main.Window_Get());
    m_menu->Append(ID_PROCESS__SAMPLERATE_HALF, "Sample rate &half", "Make half sample rate");
    m_menu->Append(ID_PROCESS__SAMPLERATE_DOUBLE, "Sample rate double", "Make double sample rate");
    m_menu->Append(ID_PROCESS__RESAMPLE, "Resample", "Remake to another sample rate");
    m_menu->Append(ID_PROCESS__AMPLIFY_DOUBLE, "Amplify double", "Make two times higher volume");

    // The menu's commands arrive at the frame, so they are bound there with this object as the
    // sink. As it is a wxEvtHandler, wxWidgets drops the bindings when it is destroyed.
    wxFrame &frame = m_main.Window_Get();
    frame.Bind(wxEVT_MENU, &Menu_Process::OnSamplerateHalf, this, ID_PROCESS__SAMPLERATE_HALF);
    frame.Bind(wxEVT_MENU, &Menu_Process::OnSamplerateDouble, this, ID_PROCESS__SAMPLERATE_DOUBLE);
    frame.Bind(wxEVT_MENU, &Menu_Process::OnResample, this, ID_PROCESS__RESAMPLE);
    frame.Bind(wxEVT_MENU, &Menu_Process::OnAmplifyDouble, this, ID_PROCESS__AMPLIFY_DOUBLE);
}

void Menu_Process::Config_Load()
{
    m_dialog_resample->Config_Load(wxConfigBase::Get());
}

void Menu_Process::Config_Save()
{
    m_dialog_resample->Config_Save(wxConfigBase::Get());
}

void Menu_Process::DisplayUpdate_Send()
{
    // ProcessEvent runs the handlers before it returns, so the update happens while the calling
    // command's ProgressGui still exists.
    wxCommandEvent event(EVENT_TYPE__DISPLAY_UPDATE, wxID_ANY);
    event.SetEventObject(this);
    m_main.Window_Get().GetEventHandler()->ProcessEvent(event);
}

bool Menu_Process::Range_IsSet() const
{
    // Without a display there is no range, so the answer is false.
    return m_main.Display_Get() && m_main.Display_Get()->Range_IsSet();
}

void Menu_Process::OnSamplerateHalf(wxCommandEvent &)
{
    if (Range_IsSet())
        Message_Notify("Menu_Process::OnSamplerateHalf () :  a time range is set; the whole waves are processed");
    // A named object lives until the handler ends; a temporary would be gone before the command
    // started.
    ProgressGui progress(&m_main.Window_Get(), wxEmptyString, false);
    m_main.Commands_Get().Samplerate_Half(m_main.Display_Get()->Selection_Get());
    DisplayUpdate_Send();
}

void Menu_Process::OnSamplerateDouble(wxCommandEvent &)
{
    if (Range_IsSet())
        Message_Notify("Menu_Process::OnSamplerateDouble () :  a time range is set; the whole waves are processed");
    ProgressGui progress(&m_main.Window_Get(), wxEmptyString, false);
    m_main.Commands_Get().Samplerate_Double(m_main.Display_Get()->Selection_Get());
    DisplayUpdate_Send();
}

void Menu_Process::OnResample(wxCommandEvent &)
{
    const WaveSelection &selection = m_main.Display_Get()->Selection_Get();
    uint32_t rate = 0;
    // A failed call may have left something in rate; the reset gives the dialog either a rate or
    // 0.
    if (!m_project.Waves_GetSampleRate(selection, rate))
        rate = 0;
    m_dialog_resample->m_samplerate_detected = rate;
    // A cancelled dialog ends here, before the range notice, the command and the display update.
    if (m_dialog_resample->ShowModal() != wxID_OK)
        return;
    if (Range_IsSet())
        Message_Notify("Menu_Process::OnResample () :  a time range is set; the whole waves are processed");
    ProgressGui progress(&m_main.Window_Get(), wxEmptyString, false);
    m_main.Commands_Get().Resample(selection, m_dialog_resample->m_cycle_samples_out, m_dialog_resample->m_cycle_samples_in,
                                m_dialog_resample->m_change_samplerate);
    DisplayUpdate_Send();
}

void Menu_Process::OnAmplifyDouble(wxCommandEvent &)
{
    // The range's samples only when one is set, one step of the history as the
    // whole-wave command.
    const TimeRange range = m_main.Display_Get()->Range_GetTime();
    ProgressGui progress(&m_main.Window_Get(), wxEmptyString, false);
    // The gain is the fraction 2/1. The pointer leads to a local, so it is valid only until this
    // handler returns.
    m_main.Commands_Get().Amplify(m_main.Display_Get()->Selection_Get(), 2, 1, Range_IsSet() ? &range : nullptr,
                               "Amplify double");
    DisplayUpdate_Send();
}
