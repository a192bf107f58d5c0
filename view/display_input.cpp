#include <algorithm>

#include <wx/event.h>

#include "sound/project.h"
#include "view/display.h"
#include "view/display_status.h"

void Display::OnLeftDown(wxMouseEvent &event)
{
    const wxPoint p = CalcUnscrolledPosition(event.GetPosition());
    m_cursor_pos_x = static_cast<uint32_t>(Column_FromX(p.x));
    Cursor_Clamp();

    const int32_t ix = WaveIx_FromY(p.y);
    const bool on_wave = ix >= 0 && static_cast<uint32_t>(ix) < m_proj.m_waves_num;
    if (event.ControlDown())
    {
        if (on_wave)
            m_proj.m_is_wave_selected[ix] = !m_proj.m_is_wave_selected[ix];
    }
    else
    {
        for (uint32_t i = 0; i < m_proj.m_waves_num; ++i)
            m_proj.m_is_wave_selected[i] = false;
        if (on_wave)
            m_proj.m_is_wave_selected[ix] = true;
    }
    Refresh();
    // The toolkit still gives the window the focus on a click.
    event.Skip();
}

void Display::OnMotion(wxMouseEvent &event)
{
    event.Skip();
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
