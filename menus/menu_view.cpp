/*
 * Builds the View menu and carries its commands, together with view keys typed elsewhere in the
 * main window, to the display. Create makes the items and binds their handlers; Display_Set must
 * follow it, because it sets check marks on those items, and it alone starts the key hook. The
 * wave mode and the dB unit are kept in the display, and the marks are set from there. The
 * handlers for wave mode, fit, range and dB use the display without a test, so it has to be
 * attached before they can run.
 */
#include "menus/menu_view.h"

#include <wx/frame.h>
#include <wx/textentry.h>
#include <wx/treectrl.h>

#include "base/fatal.h"
#include "gui/main_window.h"
#include "view/display.h"


Menu_View::Menu_View(MainWindow &main, Project &project)
    : wxMenu(0), m_main(main), m_project(project), m_menu_wave(new wxMenu(0))
{
}

void Menu_View::Create()
{
    // Check items toggle independently of each other; SetCheckboxes_WaveView is what keeps one of
    // the three marked.
    m_item_simple = m_menu_wave->AppendCheckItem(ID_VIEW__WAVE_SIMPLE, "Simple (fast)", "fast method");
    m_item_mipmap = m_menu_wave->AppendCheckItem(ID_VIEW__WAVE_MIPMAP, "Mipmap (optimized)", "optimal method");
    m_item_full = m_menu_wave->AppendCheckItem(ID_VIEW__WAVE_FULL, "Full processing (slow)", "slow method");
    AppendSubMenu(m_menu_wave, "Wave", "View of a wave");
    AppendSeparator();
    // Keypad 0 fits too; it comes through OnCharHook with the other view keys.
    Append(ID_VIEW__ZOOM_FIT, "Zoom to &fit\tCtrl+F", "Fit the longest wave to the window");
    // A label carries one shortcut, so a second one for the same command is added as an extra
    // accelerator.
    FindItem(ID_VIEW__ZOOM_FIT)->AddExtraAccel(wxAcceleratorEntry(wxACCEL_CTRL, '0', ID_VIEW__ZOOM_FIT));
    Append(ID_VIEW__ZOOM_RANGE, "Zoom to &range\tCtrl+E", "Fit the time range to the window");
    Append(ID_VIEW__ZOOM_IN, "Zoom &in\tCtrl+=", "Show half the time, around the cursor")
        ->AddExtraAccel(wxAcceleratorEntry(wxACCEL_CTRL, '+', ID_VIEW__ZOOM_IN));
    Append(ID_VIEW__ZOOM_OUT, "Zoom &out\tCtrl+-", "Show twice the time, around the cursor");
    AppendSeparator();
    m_item_scales_db = AppendCheckItem(ID_VIEW__SCALES_DB, "Amplitude in &dB", "Amplitude scales in dB of full scale");

    wxFrame &frame = m_main.Window_Get();
    // Binds every id from the first to the last, 6009 to 6011, so the three mode ids have to stay
    // consecutive.
    frame.Bind(wxEVT_MENU, &Menu_View::OnWaveView, this, ID_VIEW__WAVE_SIMPLE, ID_VIEW__WAVE_FULL);
    frame.Bind(wxEVT_MENU, &Menu_View::OnZoomFit, this, ID_VIEW__ZOOM_FIT);
    frame.Bind(wxEVT_MENU, &Menu_View::OnZoomRange, this, ID_VIEW__ZOOM_RANGE);
    // The bound range, 6403 to 6404, holds just the two zoom ids, so an id other than zoom in
    // means zoom out.
    frame.Bind(
        wxEVT_MENU,
        [this](wxCommandEvent &event) {
            if (m_display)
                m_display->Zoom(event.GetId() == ID_VIEW__ZOOM_IN, 2.0);
        },
        ID_VIEW__ZOOM_IN, ID_VIEW__ZOOM_OUT);
    frame.Bind(wxEVT_UPDATE_UI, &Menu_View::OnZoomRangeUpdate, this, ID_VIEW__ZOOM_RANGE);
    frame.Bind(wxEVT_MENU, &Menu_View::OnScalesDb, this, ID_VIEW__SCALES_DB);
}

void Menu_View::Display_Set(Display *display)
{
    ASSERT_FATAL(display);
    // A second display would also bind the key hook twice, so attaching again is fatal.
    ASSERT_FATAL(! m_display);
    m_display = display;
    SetCheckboxes_WaveView();
    m_item_scales_db->Check(m_display->m_scales.Decibels_Are());
    // The character hook reaches the frame before the focused control handles the key, which lets
    // OnCharHook take it first.
    m_main.Window_Get().Bind(wxEVT_CHAR_HOOK, &Menu_View::OnCharHook, this);
}

void Menu_View::SetCheckboxes_WaveView()
{
    ASSERT_FATAL(m_display);
    // All three are cleared first, so it does not matter which was marked before or what a click
    // has toggled.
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
    // A click on the current mode's item makes wxWidgets remove its mark. With mipmap active,
    // choosing Mipmap again stores the same mode, and this call puts the mark back.
    SetCheckboxes_WaveView();
    m_main.Window_Get().Refresh(true);
}

void Menu_View::OnZoomFit(wxCommandEvent &)
{
    m_display->Zoom_FitAll();
}

void Menu_View::OnZoomRange(wxCommandEvent &)
{
    // Both stay unset unless Range_Get answers true, so they are read only in that case.
    int64_t begin, end;
    if (m_display->Range_Get(begin, end))
        m_display->Zoom_ToRange(begin, end);
}

void Menu_View::OnZoomRangeUpdate(wxUpdateUIEvent &event)
{
    int64_t begin, end;
    // Only the answer counts here; the two values are thrown away. Without a display the item is
    // disabled.
    event.Enable(m_display && m_display->Range_Get(begin, end));
}

void Menu_View::OnScalesDb(wxCommandEvent &)
{
    // wxWidgets toggles a check item before sending its event, so IsChecked already gives the new
    // state.
    m_display->m_scales.Decibels_Set(m_item_scales_db->IsChecked());
}

// Decides from the focus and the key alone, by ruling out cases in turn. With a tree focused, '+'
// answers true and Left answers false; in a read-only text both answer true.
bool Menu_View::Key_IsForDisplay(const wxWindow *focus, const wxWindow *display, int key_code)
{
    switch (key_code)
    {
    case '+':
    case '=':
    case '-':
    case WXK_NUMPAD_ADD:
    case WXK_NUMPAD_SUBTRACT:
    case WXK_HOME:
    case WXK_END:
    case WXK_LEFT:
    case WXK_RIGHT: break;
    default: return false;
    }
    // The display's own keys reach it as characters.
    if (!focus || focus == display)
        return false;
    // wxTextEntryBase is not derived from wxWindow, so it takes a dynamic_cast to reach it from
    // the focused window.
    const auto *entry = dynamic_cast<const wxTextEntryBase *>(focus);
    if (entry && entry->IsEditable())
        return false;
    // A tree moves between its items with these; its + and - zoom instead of
    // opening and closing a branch (its arrows still do that).
    if (dynamic_cast<const wxTreeCtrlBase *>(focus))
        return key_code != WXK_HOME && key_code != WXK_END && key_code != WXK_LEFT && key_code != WXK_RIGHT;
    return true;
}

void Menu_View::OnCharHook(wxKeyEvent &event)
{
    // Keys typed into another window of the program (a help window) are not ours.
    wxWindow *focus = wxWindow::FindFocus();
    // Ctrl and Alt stay in the value, so Ctrl+- fails the test below and is skipped on to the
    // menu's accelerators.
    const int modifiers = event.GetModifiers() & ~wxMOD_SHIFT; // "+" takes Shift on many layouts
    if (m_display && modifiers == wxMOD_NONE && focus && wxGetTopLevelParent(focus) == &m_main.Window_Get())
    {
        const int key_code = event.GetKeyCode();
        const auto *entry = dynamic_cast<const wxTextEntryBase *>(focus);
        // Keypad 0 is handled apart because Key_IsForDisplay answers false for it, and it should
        // also work while the display itself has the focus.
        if (key_code == WXK_NUMPAD0 && !(entry && entry->IsEditable()))
        {
            m_display->Zoom_FitAll();
            return;
        }
        // Returning without Skip consumes the key. If Key_Handle answers false, the key goes on to
        // the focused control.
        if (Key_IsForDisplay(focus, m_display, key_code) && m_display->Key_Handle(key_code))
            return;
    }
    event.Skip();
}
