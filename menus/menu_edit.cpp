#include "menus/menu_edit.h"

#include <wx/menu.h>

Menu_Edit::Menu_Edit(Frame &frame, Project &project) : m_menu(new wxMenu(0)), m_project(project), m_frame(frame)
{
}

void Menu_Edit::Create()
{
    m_menu->AppendSeparator();
}
