#include "menus/menu_help.h"

#include <wx/msgdlg.h>

#include "app/help.h"

wxBEGIN_EVENT_TABLE(Menu_Help, wxMenu)
    EVT_MENU(ID_HELP__HELP, Menu_Help::OnHelp)
    EVT_MENU(ID_HELP__ABOUT, Menu_Help::OnAbout)
wxEND_EVENT_TABLE()

Menu_Help::Menu_Help(Frame &frame, Project &project) : wxMenu(0), m_frame(frame), m_project(project)
{
}

void Menu_Help::Create()
{
    Append(ID_HELP__HELP, "Kelvoran Help\tF1", "Start helper");
    AppendSeparator();
    Append(ID_HELP__ABOUT, "&About", "About this tool");
}

void Menu_Help::OnHelp(wxCommandEvent &)
{
    Help_Display("Introduction");
}

void Menu_Help::OnAbout(wxCommandEvent &)
{
    wxMessageBox("Kelvoran\n2026\nThe Kelvoran developers", "About", wxOK | wxICON_INFORMATION, nullptr);
}
