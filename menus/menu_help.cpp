/*
 * Fills the help menu and answers its two commands, one by opening the help at "Introduction", the
 * other with a message box.
 */
#include "menus/menu_help.h"

#include <wx/frame.h>
#include <wx/msgdlg.h>

#include "gui/help.h"
#include "gui/main_window.h"


Menu_Help::Menu_Help(MainWindow &main, Project &project) : wxMenu(0), m_main(main), m_project(project)
{
}

void Menu_Help::Create()
{
    Append(ID_HELP__HELP, "Kelvoran Help\tF1", "Start helper");
    AppendSeparator();
    Append(ID_HELP__ABOUT, "&About", "About this tool");
    // The frame receives the command but the handler runs on this object, so it must live while
    // the frame can send one.
    m_main.Window_Get().Bind(wxEVT_MENU, &Menu_Help::OnHelp, this, ID_HELP__HELP);
    m_main.Window_Get().Bind(wxEVT_MENU, &Menu_Help::OnAbout, this, ID_HELP__ABOUT);
}

void Menu_Help::OnHelp(wxCommandEvent &)
{
    Help_Display("Introduction");
}

void Menu_Help::OnAbout(wxCommandEvent &)
{
    wxMessageBox("Kelvoran " KELVORAN_VERSION "\n2026\nThe Kelvoran developers", "About", wxOK | wxICON_INFORMATION, nullptr);
}
