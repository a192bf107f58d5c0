#include <algorithm>

#include <wx/dc.h>

#include "sound/project.h"
#include "view/display.h"

namespace {

// Apart from the red cursor and every colour a row is drawn in.
const wxColour DISPLAY_PLAY_LINE__COLOUR(0, 255, 0);
// How far from the left edge a followed line lands after the view has jumped,
// as a part of the window's width: the rest of the window is what comes next.
constexpr double DISPLAY_PLAY_LINE__FOLLOW_INDENT = 0.05;

} // namespace

int32_t Display::PlayLine_GetX() const
{
    if (m_play_line_moment < 0 || m_time_per_pixel == 0)
        return -1;
    const uint64_t column = std::min<uint64_t>(static_cast<uint64_t>(m_play_line_moment) / m_time_per_pixel,
                                               static_cast<uint64_t>(std::max(m_wave_width_max, 0)));
    return static_cast<int32_t>(column) + Column_X0();
}

void Display::Column_Refresh(int32_t x)
{
    if (x < 0)
        return;
    const int32_t v = ScrollX_Get();
    const wxSize client = GetClientSize();
    if (v <= x && x < v + client.x)
        RefreshRect(wxRect(x - v, 0, 1, client.y), true);
}

void Display::PlayLine_Show(int64_t moment, bool follow)
{
    const int32_t x_old = PlayLine_GetX();
    m_play_line_moment = std::max<int64_t>(moment, 0);
    const int32_t x = PlayLine_GetX();

    if (follow && m_proj.m_waves_num)
    {
        const int32_t w = GetClientSize().x;
        const int32_t v = ScrollX_Get();
        // The waves' part of the window, right of the scales.
        const int32_t area = w - m_scale_width;
        if (area > 0 && (x < v + m_scale_width || x >= v + w))
        {
            const int32_t target =
                std::max(x - m_scale_width - static_cast<int32_t>(DISPLAY_PLAY_LINE__FOLLOW_INDENT * area), 0);
            ScrollX_Set(target / DISPLAY_SCROLL_RATE * DISPLAY_SCROLL_RATE);
            if (ScrollX_Get() != v)
            {
                // The scroll moved the old line with the picture: draw it all anew.
                Refresh();
                return;
            }
        }
    }
    if (x == x_old)
        return;
    Column_Refresh(x_old);
    Column_Refresh(x);
}

void Display::PlayLine_Hide()
{
    const int32_t x = PlayLine_GetX();
    m_play_line_moment = -1;
    Column_Refresh(x);
}

void Display::PlayLine_Draw(wxDC &dc)
{
    const int32_t x = PlayLine_GetX();
    if (x < 0 || !m_proj.m_waves_num)
        return;
    if (x < m_damage.GetLeft() || x > m_damage.GetRight())
        return;
    // Through the gaps too, so the rows read as one time axis.
    dc.SetLogicalFunction(wxCOPY);
    ShapeBatch &line = m_batch[0];
    line.Rect_Add(x, Row_GetTop(0), 1, Height_GetTotal(m_proj.m_waves_num));
    line.Draw(dc, DISPLAY_PLAY_LINE__COLOUR);
}
