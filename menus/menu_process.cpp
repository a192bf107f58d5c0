#include "menus/menu_process.h"

#include <wx/config.h>

#include "app/event_types.h"
#include "app/frame.h"
#include "app/progress_gui.h"
#include "base/message.h"
#include "data/wave.h"
#include "dialogs/dialog_resample.h"
#include "sound/history_action.h"
#include "sound/project.h"
#include "view/display.h"

namespace {

void Wave_SamplerateHalf(void *, Wave &wave)
{
    wave.Process_Samples_Half();
}

void Wave_SamplerateDouble(void *, Wave &wave)
{
    wave.Process_Samples_Double();
}

void Wave_Resample(void *user_data, Wave &wave)
{
    const DialogResample &dialog = *static_cast<const DialogResample *>(user_data);
    wave.Process_Resample(dialog.m_cycle_samples_out, dialog.m_cycle_samples_in, dialog.m_change_samplerate);
}

void Wave_AmplifyDouble(void *, Wave &wave)
{
    wave.Process_Amplify(2, 1);
}

} // namespace

wxBEGIN_EVENT_TABLE(Menu_Process, wxMenu)
    EVT_MENU(ID_PROCESS__SAMPLERATE_HALF, Menu_Process::OnSamplerateHalf)
    EVT_MENU(ID_PROCESS__SAMPLERATE_DOUBLE, Menu_Process::OnSamplerateDouble)
    EVT_MENU(ID_PROCESS__RESAMPLE, Menu_Process::OnResample)
    EVT_MENU(ID_PROCESS__AMPLIFY_DOUBLE, Menu_Process::OnAmplifyDouble)
wxEND_EVENT_TABLE()

Menu_Process::Menu_Process(Frame &frame, Project &project)
    : wxMenu(0), m_menu(new wxMenu(0)), m_project(project), m_frame(frame),
      m_dialog_resample(new DialogResample(&frame))
{
}

Menu_Process::~Menu_Process()
{
    // Hidden between showings, never in a modal loop here: it can go at once.
    delete m_dialog_resample;
}

void Menu_Process::Create()
{
    m_menu->Append(ID_PROCESS__SAMPLERATE_HALF, "Sample rate &half", "Make half sample rate");
    m_menu->Append(ID_PROCESS__SAMPLERATE_DOUBLE, "Sample rate double", "Make double sample rate");
    m_menu->Append(ID_PROCESS__RESAMPLE, "Resample", "Remake to another sample rate");
    m_menu->Append(ID_PROCESS__AMPLIFY_DOUBLE, "Amplify double", "Make two times higher volume");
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
    wxCommandEvent event(EVENT_TYPE__DISPLAY_UPDATE, wxID_ANY);
    event.SetEventObject(this);
    ProcessEvent(event);
}

void Menu_Process::WavesChanging_Send()
{
    wxCommandEvent event(EVENT_TYPE__WAVES_CHANGING, wxID_ANY);
    event.SetEventObject(this);
    ProcessEvent(event);
}

bool Menu_Process::Range_IsSet() const
{
    return m_frame.m_display && m_frame.m_display->Range_IsSet();
}

void Menu_Process::OnSamplerateHalf(wxCommandEvent &)
{
    if (Range_IsSet())
        Message_Notify("Menu_Process::OnSamplerateHalf () :  a time range is set; the whole waves are processed");
    WavesChanging_Send();
    ProgressGui progress(&m_frame, wxEmptyString, false);
    {
        HistoryAction action(m_project.m_history, "Sample rate half");
        m_project.Waves_ForEachSelected(Wave_SamplerateHalf, this);
    }
    DisplayUpdate_Send();
}

void Menu_Process::OnSamplerateDouble(wxCommandEvent &)
{
    if (Range_IsSet())
        Message_Notify("Menu_Process::OnSamplerateDouble () :  a time range is set; the whole waves are processed");
    WavesChanging_Send();
    ProgressGui progress(&m_frame, wxEmptyString, false);
    {
        HistoryAction action(m_project.m_history, "Sample rate double");
        m_project.Waves_ForEachSelected(Wave_SamplerateDouble, this);
    }
    DisplayUpdate_Send();
}

void Menu_Process::OnResample(wxCommandEvent &)
{
    uint32_t rate = 0;
    if (!m_project.Waves_GetSampleRate(rate))
        rate = 0;
    m_dialog_resample->m_samplerate_detected = rate;
    if (m_dialog_resample->ShowModal() != wxID_OK)
        return;
    if (Range_IsSet())
        Message_Notify("Menu_Process::OnResample () :  a time range is set; the whole waves are processed");
    WavesChanging_Send();
    ProgressGui progress(&m_frame, wxEmptyString, false);
    {
        HistoryAction action(m_project.m_history, "Resample");
        m_project.Waves_ForEachSelected(Wave_Resample, m_dialog_resample);
    }
    DisplayUpdate_Send();
}

void Menu_Process::OnAmplifyDouble(wxCommandEvent &)
{
    WavesChanging_Send();
    if (Range_IsSet())
    {
        // The range's samples only, one step of the history as the whole-wave command.
        m_project.Range_Amplify(m_frame.m_display->Range_GetTime(), 2, 1, "Amplify double");
        DisplayUpdate_Send();
        return;
    }
    ProgressGui progress(&m_frame, wxEmptyString, false);
    {
        HistoryAction action(m_project.m_history, "Amplify double");
        m_project.Waves_ForEachSelected(Wave_AmplifyDouble, this);
    }
    DisplayUpdate_Send();
}
