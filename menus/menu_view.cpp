#include "menus/menu_view.h"

#include "app/frame.h"
#include "base/fatal.h"
#include "view/display.h"

wxBEGIN_EVENT_TABLE(Menu_View, wxMenu)
    EVT_MENU_RANGE(ID_VIEW__WAVE_SIMPLE, ID_VIEW__WAVE_FULL, Menu_View::OnWaveView)
wxEND_EVENT_TABLE()

Menu_View::Menu_View(Frame &frame, Project &project)
    : wxMenu(0), m_frame(frame), m_project(project), m_menu_wave(new wxMenu(0))
{
}

void Menu_View::Create()
{
    m_item_simple = m_menu_wave->AppendCheckItem(ID_VIEW__WAVE_SIMPLE, "Simple (fast)", "fast method");
    m_item_mipmap = m_menu_wave->AppendCheckItem(ID_VIEW__WAVE_MIPMAP, "Mipmap (optimized)", "optimal method");
    m_item_full = m_menu_wave->AppendCheckItem(ID_VIEW__WAVE_FULL, "Full processing (slow)", "slow method");
    AppendSubMenu(m_menu_wave, "Wave", "View of a wave");
}

void Menu_View::Display_Set(Display *display)
{
    ASSERT_FATAL(display);
    ASSERT_FATAL(! m_display);
    m_display = display;
    SetCheckboxes_WaveView();
}

void Menu_View::SetCheckboxes_WaveView()
{
    ASSERT_FATAL(m_display);
    m_item_simple->Check(false);
    m_item_mipmap->Check(false);
    m_item_full->Check(false);
    switch (m_display->m_wave_view_mode)
    {
    case WAVE_VIEW_MODE__SIMPLE: m_item_simple->Check(true); break;
    case WAVE_VIEW_MODE__MIPMAP: m_item_mipmap->Check(true); break;
    case WAVE_VIEW_MODE__FULL: m_item_full->Check(true); break;
    default:
        Error_Fatal("Menu_View::SetCheckboxes_WaveView () :  wave view mode %d is unknown",
                    int(m_display->m_wave_view_mode));
    }
}

void Menu_View::OnWaveView(wxCommandEvent &event)
{
    switch (event.GetId())
    {
    case ID_VIEW__WAVE_SIMPLE: m_display->m_wave_view_mode = WAVE_VIEW_MODE__SIMPLE; break;
    case ID_VIEW__WAVE_MIPMAP: m_display->m_wave_view_mode = WAVE_VIEW_MODE__MIPMAP; break;
    case ID_VIEW__WAVE_FULL: m_display->m_wave_view_mode = WAVE_VIEW_MODE__FULL; break;
    default: event.Skip(); return;
    }
    SetCheckboxes_WaveView();
    m_frame.Refresh(true);
}
