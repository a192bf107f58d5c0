#include "view/display_play.h"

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

int32_t DisplayPlayLine::X() const
{
    const Display &d = m_display;
    if (m_moment < 0 || d.m_time_per_pixel == 0)
        return -1;
    const uint64_t column = std::min<uint64_t>(static_cast<uint64_t>(m_moment) / d.m_time_per_pixel,
                                               static_cast<uint64_t>(std::max(d.m_wave_width_max, 0)));
    return static_cast<int32_t>(column) + d.Column_X0();
}

void DisplayPlayLine::Show(int64_t moment, bool follow)
{
    Display &d = m_display;
    const int32_t x_old = X();
    m_moment = std::max<int64_t>(moment, 0);
    const int32_t x = X();

    if (follow && d.m_proj.m_waves_num)
    {
        const int32_t w = d.GetClientSize().x;
        const int32_t v = d.ScrollX_Get();
        // The waves' part of the window, right of the scales.
        const int32_t area = w - d.m_scale_width;
        if (area > 0 && (x < v + d.m_scale_width || x >= v + w))
        {
            const int32_t target =
                std::max(x - d.m_scale_width - static_cast<int32_t>(DISPLAY_PLAY_LINE__FOLLOW_INDENT * area), 0);
            d.ScrollX_Set(target / DISPLAY_SCROLL_RATE * DISPLAY_SCROLL_RATE);
            if (d.ScrollX_Get() != v)
            {
                // The scroll moved the old line with the picture: draw it all anew.
                d.Refresh();
                return;
            }
        }
    }
    if (x == x_old)
        return;
    d.Column_Refresh(x_old);
    d.Column_Refresh(x);
}

void DisplayPlayLine::Hide()
{
    const int32_t x = X();
    m_moment = -1;
    m_display.Column_Refresh(x);
}

void DisplayPlayLine::Draw(wxDC &dc, const wxRect &damage, ShapeBatch &batch) const
{
    const Display &d = m_display;
    const int32_t x = X();
    if (x < 0 || !d.m_proj.m_waves_num)
        return;
    if (x < damage.GetLeft() || x > damage.GetRight())
        return;
    // Through the gaps too, so the rows read as one time axis.
    dc.SetLogicalFunction(wxCOPY);
    batch.Rect_Add(x, d.Row_GetTop(0), 1, d.Height_GetTotal(d.m_proj.m_waves_num));
    batch.Draw(dc, DISPLAY_PLAY_LINE__COLOUR);
}
