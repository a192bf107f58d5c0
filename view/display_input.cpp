#include <algorithm>

#include <wx/event.h>

#include "sound/project.h"
#include "view/display.h"
#include "view/display_status.h"

void Display::OnLeftDown(wxMouseEvent &event)
{
    const wxPoint p = CalcUnscrolledPosition(event.GetPosition());
    m_cursor_pos_x = static_cast<uint32_t>(p.x - m_indent_x);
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
    const int64_t moment = Moment_AtColumn(static_cast<uint64_t>(std::max(p.x, 0)), m_time_per_pixel);

    const int32_t ix = WaveIx_FromY(p.y);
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
    if (!m_proj.m_waves_num)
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

void Display::OnChar(wxKeyEvent &event)
{
    switch (event.GetKeyCode())
    {
    case '+':
    case '=':
    case WXK_NUMPAD_ADD: Zoom(true, 2.0); break;
    case '-':
    case WXK_NUMPAD_SUBTRACT: Zoom(false, 2.0); break;
    case WXK_END: Cursor_ToEdge(true); break;
    case WXK_HOME: Cursor_ToEdge(false); break;
    case WXK_LEFT: Cursor_Step(false); break;
    case WXK_RIGHT: Cursor_Step(true); break;
    default: event.Skip(); break;
    }
}
