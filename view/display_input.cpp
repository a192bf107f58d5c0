#include <algorithm>
#include <cstdlib>

#include <wx/event.h>

#include "sound/project.h"
#include "view/display.h"
#include "view/display_status.h"

namespace {

// How far a press may wander, in pixels either way, and still be a plain click.
constexpr int32_t DISPLAY_DRAG__CLICK_SLACK = 3;

} // namespace

void Display::OnLeftDown(wxMouseEvent &event)
{
    const wxPoint p = CalcUnscrolledPosition(event.GetPosition());
    const int32_t ix = WaveIx_FromY(p.y);
    const bool on_wave = ix >= 0 && static_cast<uint32_t>(ix) < m_proj.m_waves_num;
    m_drag_selected_before = m_selection;
    if (event.ShiftDown())
    {
        // From the cursor, which stays where it is, to the click; the row clicked joins the range's rows.
        if (on_wave)
            m_selection.Set(uint32_t(ix), true);
        m_drag_anchor = Cursor_GetMoment();
        const int64_t moment = Range_MomentAtX(p.x);
        Range_Set(TimeRange{std::min(m_drag_anchor, moment), std::max(m_drag_anchor, moment)});
        m_drag_selected_before = m_selection;
    }
    else
    {
        m_cursor_pos_x = static_cast<uint32_t>(Column_FromX(p.x));
        Cursor_Clamp();
        if (event.ControlDown())
        {
            if (on_wave)
                m_selection.Set(uint32_t(ix), !m_selection.Contains(uint32_t(ix)));
        }
        else
        {
            m_selection.Clear();
            if (on_wave)
                m_selection.Set(uint32_t(ix), true);
            m_drag_selected_before.Clear();
        }
        // A drag grows the range from the column pressed, which is the cursor's.
        m_drag_anchor = Cursor_GetMoment();
        m_range = TimeRange();
        Range_StatusShow();
    }
    m_drag_pressed = true;
    m_drag_moved = false;
    m_drag_press = p;
    m_drag_row = Range_RowAtY(p.y, m_proj.m_waves_num);
    m_drag_row_last = -1;
    Refresh();
    Listener_Call();
    // The toolkit still gives the window the focus on a click.
    event.Skip();
}

void Display::OnLeftUp(wxMouseEvent &event)
{
    event.Skip();
    if (!m_drag_pressed)
        return;
    Drag_To(CalcUnscrolledPosition(event.GetPosition()));
    Drag_End();
}

void Display::OnCaptureLost(wxMouseCaptureLostEvent &)
{
    // Another window took the mouse: the range stays as the drag left it.
    m_drag_pressed = false;
}

void Display::Drag_End()
{
    m_drag_pressed = false;
    if (HasCapture())
        ReleaseMouse();
}

void Display::Drag_To(const wxPoint &p)
{
    if (!m_drag_pressed || !m_proj.m_waves_num)
        return;
    if (!m_drag_moved)
    {
        if (std::abs(p.x - m_drag_press.x) <= DISPLAY_DRAG__CLICK_SLACK &&
            std::abs(p.y - m_drag_press.y) <= DISPLAY_DRAG__CLICK_SLACK)
            return;
        m_drag_moved = true;
        // From here on the drag goes on outside the window too.
        if (!HasCapture())
            CaptureMouse();
    }
    const int32_t row = Range_RowAtY(p.y, m_proj.m_waves_num);
    if (row != m_drag_row_last)
    {
        m_drag_row_last = row;
        const int32_t row_first = std::min(row, m_drag_row);
        const int32_t row_last = std::max(row, m_drag_row);
        m_selection = m_drag_selected_before;
        for (int32_t i = std::max(row_first, 0); i <= row_last && uint32_t(i) < m_proj.m_waves_num; ++i)
            m_selection.Set(uint32_t(i), true);
        Refresh();
    }
    const int64_t moment = Range_MomentAtX(p.x);
    Range_Set(TimeRange{std::min(m_drag_anchor, moment), std::max(m_drag_anchor, moment)});
}

void Display::OnMotion(wxMouseEvent &event)
{
    event.Skip();
    if (m_drag_pressed)
    {
        if (event.LeftIsDown())
            Drag_To(CalcUnscrolledPosition(event.GetPosition()));
        else
            Drag_End(); // the release went elsewhere
    }
    const int32_t client_width = GetClientSize().x;
    const uint64_t span =
        static_cast<uint64_t>(Moment_AtColumn(static_cast<uint64_t>(std::max(client_width, 0)), m_time_per_pixel));
    const wxPoint p = CalcUnscrolledPosition(event.GetPosition());
    // Counted from the scales' right edge, and, as ever, without the indent.
    const int64_t moment = Moment_AtColumn(static_cast<uint64_t>(std::max(p.x - m_scale_width, 0)), m_time_per_pixel);

    // Over the ruler no row is under the pointer, over the scales no time.
    const bool over_ruler = event.GetPosition().y < m_ruler_height;
    const bool over_scales = event.GetPosition().x < m_scale_width;
    const int32_t ix = over_ruler ? -1 : WaveIx_FromY(p.y);
    std::string sample_text = DISPLAY_STATUS__NOTHING;
    if (ix >= 0 && static_cast<uint32_t>(ix) < m_proj.m_waves_num)
    {
        bool inside;
        const uint64_t sample_ix = SampleIx_AtMoment(static_cast<uint32_t>(ix), moment, inside);
        const uint32_t digits = Status_DigitsForSpan(span, m_proj.m_waves[ix]->m_sample_rate);
        sample_text = Status_SampleText(sample_ix, inside, digits);
    }
    if (!Status_Set(1, sample_text))
        return;
    if (!m_proj.m_waves_num || over_scales)
    {
        Status_Set(0, DISPLAY_STATUS__NOTHING);
        return;
    }
    Status_Set(0, Status_TimeText(moment));
}

void Display::OnLeaveWindow(wxMouseEvent &event)
{
    event.Skip();
    Status_Set(0, DISPLAY_STATUS__NOTHING);
    Status_Set(1, DISPLAY_STATUS__NOTHING);
}

bool Display::Key_Handle(int key_code)
{
    switch (key_code)
    {
    case '+':
    case '=':
    case WXK_NUMPAD_ADD: Zoom(true, 2.0); return true;
    case '-':
    case WXK_NUMPAD_SUBTRACT: Zoom(false, 2.0); return true;
    case WXK_END: Cursor_ToEdge(true); return true;
    case WXK_HOME: Cursor_ToEdge(false); return true;
    case WXK_LEFT: Cursor_Step(false); return true;
    case WXK_RIGHT: Cursor_Step(true); return true;
    default: return false;
    }
}

void Display::OnChar(wxKeyEvent &event)
{
    if (event.GetKeyCode() == WXK_ESCAPE && Range_IsSet())
    {
        Range_Clear();
        return;
    }
    if (!Key_Handle(event.GetKeyCode()))
        event.Skip();
}

void Display::OnMouseWheel(wxMouseEvent &event)
{
    // Wheels with fine steps send parts of a notch; they add up to whole ones.
    const int delta = event.GetWheelDelta() > 0 ? event.GetWheelDelta() : 120;
    m_wheel_rotation += event.GetWheelRotation();
    const int notches = m_wheel_rotation / delta;
    if (!notches)
        return;
    m_wheel_rotation -= notches * delta;

    const int32_t step = std::max((GetClientSize().x - m_scale_width) / DISPLAY_WHEEL__STEPS_PER_WIDTH, 1);
    if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL)
        Scroll_Time(notches * step);
    else if (event.ControlDown())
        for (int i = 0; i < std::abs(notches); ++i)
            Zoom_AtPointer(notches > 0, event.GetPosition().x);
    else if (event.ShiftDown())
        Scroll_Rows(-notches);
    else
        // Turned away from the user (a positive rotation): toward the start.
        Scroll_Time(-notches * step);
}
