#include "menus/menu_analyze.h"

#include <new>
#include <string>

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "gui/main_window.h"
#include "gui/string_wx.h"
#include "sound/level_report.h"
#include "sound/project.h"
#include "view/display.h"
#include "view/display_status.h"

Menu_Analyze::Menu_Analyze(MainWindow &main, Project &project)
    : m_menu(new wxMenu(0)), m_project(project), m_main(main)
{
}

void Menu_Analyze::Create()
{
    m_menu->Append(ID_ANALYZE__LEVELS, "&Levels", "Analyze selected waves' max-min amplitude levels");
    m_main.Window_Get().Bind(wxEVT_MENU, [this](wxCommandEvent &) { Levels_Analyze(); }, ID_ANALYZE__LEVELS);
}

void Menu_Analyze::Levels_Analyze()
{
    std::string report;
    try
    {
        // A time range set in the display narrows the levels to its samples.
        const Display *display = m_main.Display_Get();
        const TimeRange range = display ? display->Range_GetTime() : TimeRange();
        report = LevelReport_Text(m_project, display ? display->Selection_Get() : WaveSelection(),
                                  range.IsEmpty() ? nullptr : &range);
        if (!report.empty() && !range.IsEmpty())
            report += "Of the time range " + Status_TimeText(range.begin) + " - " + Status_TimeText(range.end) +
                      " only\n";
    }
    catch (const std::bad_alloc &)
    {
        // No memory for the report: nothing more, without a message.
        return;
    }
    // With no wave selected the warning "no waves selected" is all there is to
    // say: the project's levels would be stale, so no box is shown.
    if (report.empty())
        return;
    wxMessageBox(String_ToWx(report), "Level analyzation results", wxOK, &m_main.Window_Get());
}
