#include "menus/menu_analyze.h"

#include <string>

#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "app/frame.h"
#include "app/string_wx.h"
#include "sound/project.h"

Menu_Analyze::Menu_Analyze(Frame &frame, Project &project)
    : m_menu(new wxMenu(0)), m_project(project), m_frame(frame)
{
}

void Menu_Analyze::Create()
{
    m_menu->Append(ID_ANALYZE__LEVELS, "&Levels", "Analyze selected waves' max-min amplitude levels");
}

void Menu_Analyze::Levels_Analyze()
{
    // GAP: the level report function of the processing work is wired in here when it lands.
    const std::string report;
    wxMessageBox(String_ToWx(report), "Level analyzation results", wxOK, &m_frame);
}
