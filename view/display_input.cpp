#include "view/display_input.h"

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

DisplayInput::DisplayInput(Display &display) : m_display(display)
{
    display.Bind(wxEVT_LEFT_DOWN, &DisplayInput::OnLeftDown, this);
    display.Bind(wxEVT_LEFT_UP, &DisplayInput::OnLeftUp, this);
    display.Bind(wxEVT_MOUSE_CAPTURE_LOST, &DisplayInput::OnCaptureLost, this);
    display.Bind(wxEVT_MOTION, &DisplayInput::OnMotion, this);
    display.Bind(wxEVT_LEAVE_WINDOW, &DisplayInput::OnLeaveWindow, this);
    display.Bind(wxEVT_CHAR, &DisplayInput::OnChar, this);
    display.Bind(wxEVT_MOUSEWHEEL, &DisplayInput::OnMouseWheel, this);
}

DisplayInput::~DisplayInput()
{
    // The window's own destruction, which comes after, may still send events.
    m_display.Unbind(wxEVT_LEFT_DOWN, &DisplayInput::OnLeftDown, this);
    m_display.Unbind(wxEVT_LEFT_UP, &DisplayInput::OnLeftUp, this);
    m_display.Unbind(wxEVT_MOUSE_CAPTURE_LOST, &DisplayInput::OnCaptureLost, this);
    m_display.Unbind(wxEVT_MOTION, &DisplayInput::OnMotion, this);
    m_display.Unbind(wxEVT_LEAVE_WINDOW, &DisplayInput::OnLeaveWindow, this);
    m_display.Unbind(wxEVT_CHAR, &DisplayInput::OnChar, this);
    m_display.Unbind(wxEVT_MOUSEWHEEL, &DisplayInput::OnMouseWheel, this);
}

void DisplayInput::OnLeftDown(wxMouseEvent &event)
{
    const wxPoint p = m_display.CalcUnscrolledPosition(event.GetPosition());
    const int32_t ix = m_display.WaveIx_FromY(p.y);
    const bool on_wave = ix >= 0 && static_cast<uint32_t>(ix) < m_display.m_proj.m_waves_num;
    m_drag_selected_before = m_display.m_selection;
    if (event.ShiftDown())
    {
        // From the cursor, which stays where it is, to the click; the row clicked joins the range's rows.
        if (on_wave)
            m_display.m_selection.Set(uint32_t(ix), true);
        m_drag_anchor = m_display.Cursor_GetMoment();
        const int64_t moment = m_display.Range_MomentAtX(p.x);
        m_display.Range_Set(TimeRange{std::min(m_drag_anchor, moment), std::max(m_drag_anchor, moment)});
        m_drag_selected_before = m_display.m_selection;
    }
    else
    {
        m_display.m_cursor_pos_x = static_cast<uint32_t>(m_display.Column_FromX(p.x));
        m_display.Cursor_Clamp();
        if (event.ControlDown())
        {
            if (on_wave)
                m_display.m_selection.Set(uint32_t(ix), !m_display.m_selection.Contains(uint32_t(ix)));
        }
        else
        {
            m_display.m_selection.Clear();
            if (on_wave)
                m_display.m_selection.Set(uint32_t(ix), true);
            m_drag_selected_before.Clear();
        }
        // A drag grows the range from the column pressed, which is the cursor's.
        m_drag_anchor = m_display.Cursor_GetMoment();
        m_display.m_range = TimeRange();
        m_display.Range_StatusShow();
    }
    m_drag_pressed = true;
    m_drag_moved = false;
    m_drag_press = p;
    m_drag_row = m_display.Range_RowAtY(p.y, m_display.m_proj.m_waves_num);
    m_drag_row_last = -1;
    m_display.Refresh();
    m_display.Listener_Call();
    // The toolkit still gives the window the focus on a click.
    event.Skip();
}

void DisplayInput::OnLeftUp(wxMouseEvent &event)
{
    event.Skip();
    if (!m_drag_pressed)
        return;
    Drag_To(m_display.CalcUnscrolledPosition(event.GetPosition()));
    Drag_End();
}

void DisplayInput::OnCaptureLost(wxMouseCaptureLostEvent &)
{
    // Another window took the mouse: the range stays as the drag left it.
    m_drag_pressed = false;
}

void DisplayInput::Drag_End()
{
    m_drag_pressed = false;
    if (m_display.HasCapture())
        m_display.ReleaseMouse();
}

void DisplayInput::Drag_To(const wxPoint &p)
{
    if (!m_drag_pressed || !m_display.m_proj.m_waves_num)
        return;
    if (!m_drag_moved)
    {
        if (std::abs(p.x - m_drag_press.x) <= DISPLAY_DRAG__CLICK_SLACK &&
            std::abs(p.y - m_drag_press.y) <= DISPLAY_DRAG__CLICK_SLACK)
            return;
        m_drag_moved = true;
        // From here on the drag goes on outside the window too.
        if (!m_display.HasCapture())
            m_display.CaptureMouse();
    }
    const int32_t row = m_display.Range_RowAtY(p.y, m_display.m_proj.m_waves_num);
    if (row != m_drag_row_last)
    {
        m_drag_row_last = row;
        const int32_t row_first = std::min(row, m_drag_row);
        const int32_t row_last = std::max(row, m_drag_row);
        m_display.m_selection = m_drag_selected_before;
        for (int32_t i = std::max(row_first, 0); i <= row_last && uint32_t(i) < m_display.m_proj.m_waves_num; ++i)
            m_display.m_selection.Set(uint32_t(i), true);
        m_display.Refresh();
    }
    const int64_t moment = m_display.Range_MomentAtX(p.x);
    m_display.Range_Set(TimeRange{std::min(m_drag_anchor, moment), std::max(m_drag_anchor, moment)});
}

void DisplayInput::OnMotion(wxMouseEvent &event)
{
    event.Skip();
    if (m_drag_pressed)
    {
        if (event.LeftIsDown())
            Drag_To(m_display.CalcUnscrolledPosition(event.GetPosition()));
        else
            Drag_End(); // the release went elsewhere
    }
    const int32_t client_width = m_display.GetClientSize().x;
    const uint64_t span =
        static_cast<uint64_t>(Moment_AtColumn(static_cast<uint64_t>(std::max(client_width, 0)), m_display.m_time_per_pixel));
    const wxPoint p = m_display.CalcUnscrolledPosition(event.GetPosition());
    // The column under the pointer, as the ruler labels it and a click takes it.
    const int64_t moment =
        Moment_AtColumn(static_cast<uint64_t>(std::max(m_display.Column_FromX(p.x), 0)), m_display.m_time_per_pixel);

    // Over the ruler no row is under the pointer, over the scales no time.
    const bool over_ruler = event.GetPosition().y < m_display.m_ruler_height;
    const bool over_scales = event.GetPosition().x < m_display.m_scale_width;
    const int32_t ix = over_ruler ? -1 : m_display.WaveIx_FromY(p.y);
    std::string sample_text = DISPLAY_STATUS__NOTHING;
    if (ix >= 0 && static_cast<uint32_t>(ix) < m_display.m_proj.m_waves_num)
    {
        bool inside;
        const uint64_t sample_ix = m_display.SampleIx_AtMoment(static_cast<uint32_t>(ix), moment, inside);
        const uint32_t digits = Status_DigitsForSpan(span, m_display.m_proj.m_waves[ix]->m_sample_rate);
        sample_text = Status_SampleText(sample_ix, inside, digits);
    }
    if (!m_display.Status_Set(1, sample_text))
        return;
    if (!m_display.m_proj.m_waves_num || over_scales)
    {
        m_display.Status_Set(0, DISPLAY_STATUS__NOTHING);
        return;
    }
    m_display.Status_Set(0, Status_TimeText(moment));
}

void DisplayInput::OnLeaveWindow(wxMouseEvent &event)
{
    event.Skip();
    m_display.Status_Set(0, DISPLAY_STATUS__NOTHING);
    m_display.Status_Set(1, DISPLAY_STATUS__NOTHING);
}

void DisplayInput::OnChar(wxKeyEvent &event)
{
    if (event.GetKeyCode() == WXK_ESCAPE && m_display.Range_IsSet())
    {
        m_display.Range_Clear();
        return;
    }
    const int key = event.GetKeyCode();
    if (event.ShiftDown() && !event.AltDown() &&
        (key == WXK_LEFT || key == WXK_RIGHT || key == WXK_HOME || key == WXK_END))
    {
        m_display.Range_KeyExtend(key, event.ControlDown());
        return;
    }
    if (!m_display.Key_Handle(key))
        event.Skip();
}

void DisplayInput::OnMouseWheel(wxMouseEvent &event)
{
    // Wheels with fine steps send parts of a notch; they add up to whole ones.
    const int delta = event.GetWheelDelta() > 0 ? event.GetWheelDelta() : 120;
    m_wheel_rotation += event.GetWheelRotation();
    const int notches = m_wheel_rotation / delta;
    if (!notches)
        return;
    m_wheel_rotation -= notches * delta;

    const int32_t step = std::max((m_display.GetClientSize().x - m_display.m_scale_width) / DISPLAY_WHEEL__STEPS_PER_WIDTH, 1);
    if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL)
        m_display.Scroll_Time(notches * step);
    else if (event.ControlDown())
        for (int i = 0; i < std::abs(notches); ++i)
            m_display.Zoom_AtPointer(notches > 0, event.GetPosition().x);
    else if (event.ShiftDown())
        m_display.Scroll_Rows(-notches);
    else
        // Turned away from the user (a positive rotation): toward the start.
        m_display.Scroll_Time(-notches * step);
}
