#include <algorithm>

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/region.h>

#include "base/fatal.h"
#include "sound/project.h"
#include "view/display.h"
#include "view/display_status.h"

namespace {

const wxColour DISPLAY_CURSOR__COLOUR(255, 0, 0);

} // namespace

void Display::OnPaint(wxPaintEvent &)
{
    wxPaintDC dc(this);
    DoPrepareDC(dc);
    Paint(dc, GetUpdateRegion());
}

void Display::Clip_Set(wxDC &dc, const wxRect &rect)
{
    dc.DestroyClippingRegion();
    dc.SetClippingRegion(rect);
}

void Display::Paint(wxDC &dc, const wxRegion &damage)
{
    const int32_t row_height = Row_GetHeight();
    for (wxRegionIterator it(damage); it; ++it)
    {
        const wxRect rect = it.GetRect();
        m_damage = wxRect(CalcUnscrolledPosition(rect.GetTopLeft()), rect.GetSize());
        Clip_Set(dc, m_damage);
        for (uint32_t ix = 0; ix < m_proj.m_waves_num; ++ix)
        {
            // Rows outside the rectangle would be clipped away entirely.
            const int32_t top = Row_GetTop(ix);
            if (top >= m_damage.GetBottom() + 1)
                break;
            if (top + row_height <= m_damage.GetTop())
                continue;
            Wave_Draw(dc, rect, ix);
        }
        m_play_line.Draw(dc, m_damage, m_batch[0]);
        if (m_proj.m_waves_num)
            m_scales.Draw(dc, m_damage, m_batch);
        dc.DestroyClippingRegion();
    }
}

void Display::Wave_Draw(wxDC &dc, const wxRect &rect, uint32_t wave_ix)
{
    ASSERT_FATAL(wave_ix < m_proj.m_waves_num);
    ASSERT_FATAL(m_wave_height >= 2);
    const Wave &wave = Wave_Get(wave_ix);
    m_draw_row = static_cast<int32_t>(wave_ix);

    const int32_t top = Row_GetTop(wave_ix);
    const int32_t row_height = m_wave_height + 2 * m_indent_y;

    dc.SetLogicalFunction(wxCOPY);
    ShapeBatch &frame = m_batch[0];
    // Only what lies in the damage: far out in a deep zoom the row is wider than
    // the graphics back end's coordinates reach.
    frame.Rect_Add(m_damage * wxRect(m_scale_width, top, m_virtual_width - m_scale_width, row_height));
    frame.Draw(dc, m_selection.Contains(wave_ix) ? m_colours.m_wave_indent_selected : m_colours.m_wave_indent);

    const uint32_t beg = static_cast<uint32_t>(ScrollX_Get() + rect.x);
    const uint32_t end = beg + static_cast<uint32_t>(rect.width);
    // The context must be prepared for the scroll position: its logical x of the
    // rectangle's left edge is beg.
    const int32_t device_org_x = dc.DeviceToLogicalX(rect.x);
    ASSERT_FATAL((unsigned)device_org_x == beg);
    ASSERT_FATAL(end >= beg);
    ASSERT_FATAL((end - beg) < 1000000);

    const int32_t y0 = top + m_indent_y;
    const int64_t column = static_cast<int64_t>(m_time_per_pixel);
    if (Wave_IsEmpty(wave) || wave.Segment_IsLongerThanTwoSamples(column))
        Wave_DrawColumns(dc, static_cast<int32_t>(beg), static_cast<int32_t>(end), wave, Column_X0(), y0);
    else
        Wave_DrawDetailed(dc, static_cast<int32_t>(beg), static_cast<int32_t>(end), wave, Column_X0(), y0);

    m_draw_row = -1;
    Cursor_Draw(dc, top, row_height);
}

void Display::Wave_DrawColumns(wxDC &dc, int32_t beg_x, int32_t end_x, const Wave &wave, int32_t x0, int32_t y0)
{
    ASSERT_FATAL(end_x >= beg_x);
    ASSERT_FATAL((end_x - beg_x) < 1000000);
    const int32_t mid = y0 + m_wave_height_half - 1;

    ShapeBatch &bars = m_batch[0];
    bars.Rect_Add(m_damage * wxRect(x0, y0, m_wave_width_max, m_wave_height));
    bars.Draw(dc, m_colours.m_wave_background);
    Range_Draw(dc, y0, m_colours.m_range_background);
    if (Wave_IsEmpty(wave))
        return;

    const int64_t column_duration = static_cast<int64_t>(m_time_per_pixel);

    // Each column is a bar, an average point over it and a middle-line point over
    // both; columns never overlap, so the three kinds go out in three batches.
    ShapeBatch &averages = m_batch[1];
    ShapeBatch &middles = m_batch[2];
    for (int32_t x = beg_x; x < end_x; ++x)
    {
        const int32_t c = x - x0;
        if (c < 0)
            continue;
        if (c >= m_wave_width_max)
            break;
        int32_t min, avg, max;
        if (!wave.Blend_Get(Moment_AtColumn(static_cast<uint64_t>(c), m_time_per_pixel), column_duration,
                            m_wave_view_mode, min, avg, max))
            break;
        const int32_t y_max = Level_ToY(max);
        const int32_t y_min = Level_ToY(min);
        bars.Rect_Add(x, mid - y_max, 1, y_max - y_min + 1);
        averages.Rect_Add(x, mid - Level_ToY(avg), 1, 1);
        middles.Rect_Add(x, mid, 1, 1);
    }
    bars.Draw(dc, m_colours.m_wave_main_pen);
    averages.Draw(dc, m_colours.m_wave_background_detailed);
    middles.Draw(dc, m_colours.m_wave_middle_line);
}

void Display::Wave_DrawDetailed(wxDC &dc, int32_t beg_x, int32_t end_x, const Wave &wave, int32_t x0, int32_t y0)
{
    ASSERT_FATAL(end_x >= beg_x);
    ASSERT_FATAL((end_x - beg_x) < 1000000);
    if (Wave_IsEmpty(wave))
        return;
    // The whole drawing area first: past the end of a wave shorter than the
    // longest it shows empty, as in the column view, instead of the frame.
    ShapeBatch &area = m_batch[0];
    area.Rect_Add(m_damage * wxRect(x0, y0, m_wave_width_max, m_wave_height));
    area.Draw(dc, m_colours.m_wave_background_detailed);
    Range_Draw(dc, y0, m_colours.m_range_background_detailed);
    const int32_t mid = y0 + m_wave_height_half - 1;
    const int64_t column = static_cast<int64_t>(m_time_per_pixel);

    // One sample to the left, so that the first line enters the range.
    const int32_t c = std::max(beg_x - x0, 0);
    uint64_t i;
    wave.Moment_ToSampleIx(i, Moment_AtColumn(static_cast<uint64_t>(c), m_time_per_pixel));
    if (i > 0)
        --i;
    int64_t moment;
    if (!wave.SampleIx_ToMoment(i, moment))
        return;
    int32_t x = static_cast<int32_t>(moment / column + x0);
    int32_t y = mid - Level_ToY(wave.m_data[i]);
    const bool dots = !wave.Segment_IsLongerThanSample(column);

    // wxRect::Intersect would narrow m_damage itself, and every later row with it.
    const wxRect clip = m_damage * wxRect(x, y0, m_wave_width_max, m_wave_height);
    if (clip.IsEmpty())
        return;
    Clip_Set(dc, clip);

    // Bands, then lines, then dots: no band reaches back over an earlier line
    // or dot, so the pixels are those of drawing them sample by sample.
    ShapeBatch &bands = m_batch[0];
    ShapeBatch &lines = m_batch[1];
    ShapeBatch &points = m_batch[2];
    bands.Rect_Add(x, y0, 1, m_wave_height);
    for (;;)
    {
        const int32_t px = x;
        const int32_t py = y;
        ++i;
        const bool last = i >= wave.m_samples_num;
        const int32_t level = Level_ToY(last ? 0 : wave.m_data[i]);
        wave.SampleIx_ToMoment(i, moment);
        x = static_cast<int32_t>(moment / column + x0);
        y = mid - level;
        bands.Rect_Add(px + 1, y0, x - px + 1, m_wave_height);
        lines.Line_Add(px, py, x, y);
        if (dots)
            points.Rect_Add(px, py, 1, 1);
        // The area's width counted as ever from the left margin's start.
        if (last || x - (x0 - m_indent_x) >= m_wave_width_max || x >= end_x)
            break;
    }
    bands.Draw(dc, m_colours.m_wave_background_detailed);
    Range_Draw(dc, y0, m_colours.m_range_background_detailed);
    lines.Draw(dc, m_colours.m_wave_connection_lines);
    points.Draw(dc, m_colours.m_wave_dots_detailed);

    Clip_Set(dc, m_damage);
}

void Display::Cursor_Draw(wxDC &dc, int32_t top, int32_t height)
{
    const int32_t x = static_cast<int32_t>(m_cursor_pos_x) + Column_X0();
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    if (wxGraphicsContext *gc = dc.GetGraphicsContext())
    {
        // A difference with pure red is an exclusive-or with it: 255 - r in red,
        // green and blue unchanged; the graphics back end has no bitwise mode.
        const wxCompositionMode mode = gc->GetCompositionMode();
        gc->SetCompositionMode(wxCOMPOSITION_DIFF);
        ShapeBatch &line = m_batch[0];
        line.Rect_Add(x, top, 1, height);
        line.Draw(dc, DISPLAY_CURSOR__COLOUR);
        gc->SetCompositionMode(mode);
        return;
    }
    dc.SetPen(wxPen(DISPLAY_CURSOR__COLOUR, 1, wxPENSTYLE_SOLID));
    dc.SetLogicalFunction(wxXOR);
    dc.DrawLine(x, top, x, top + height);
    dc.SetLogicalFunction(wxCOPY);
}
