#include "menus/menu_options.h"

#include <wx/menu.h>

Menu_Options::Menu_Options(Frame &frame, Project &project)
    : m_menu(new wxMenu(0)), m_project(project), m_frame(frame)
{
}

void Menu_Options::Create()
{
    m_menu->Append(ID_OPTIONS__PLAYBACK, "&Playback...", "Output device and play position");
    m_menu->AppendSeparator();
    m_menu->Append(ID_OPTIONS__CONFIG_DELETE, "&Delete", "Delete configuration");
}
