#include "menus/menu_process.h"

Menu_Process::Menu_Process(Frame &frame, Project &project)
    : wxMenu(0), m_menu(new wxMenu(0)), m_project(project), m_frame(frame)
{
}

void Menu_Process::Create()
{
    m_menu->Append(ID_PROCESS__SAMPLERATE_HALF, "Sample rate &half", "Make half sample rate");
    m_menu->Append(ID_PROCESS__SAMPLERATE_DOUBLE, "Sample rate double", "Make double sample rate");
    m_menu->Append(ID_PROCESS__RESAMPLE, "Resample", "Remake to another sample rate");
    m_menu->Append(ID_PROCESS__AMPLIFY_DOUBLE, "Amplify double", "Make two times higher volume");
}
