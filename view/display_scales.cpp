/*
 * Paints the strip of time ticks along the window's top and the column of amplitude marks down its
 * left edge. Draw is the entry: it paints the column first and the strip second, because the strip
 * spans the full width and must cover row scales scrolled beneath it. Fills go through shape
 * batches lent by the caller, while the column copies one cached bitmap for each row in view,
 * redrawn when the row height or the unit changes.
 */
#include "view/display_scales.h"

#include <algorithm>

#include <wx/config.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>

#include "sound/project.h"
#include "view/display.h"
#include "view/display_status.h"

void DisplayScales::Config_Load(wxConfigBase &config)
{
    m_decibels = config.ReadBool("/Display/Scales/decibels", false);
}

void DisplayScales::Config_Save(wxConfigBase &config) const
{
    config.Write("/Display/Scales/decibels", m_decibels);
}

// Only the flag changes here; the cached row bitmap stays until the next Scales_Draw finds
// m_bitmap_decibels different and redraws it. Setting the current value again causes no repaint.
void DisplayScales::Decibels_Set(bool decibels)
{
    if (decibels == m_decibels)
        return;
    m_decibels = decibels;
    m_display.Refresh();
}

RulerScale DisplayScales::Ruler_Scale() const
{
    // By the whole time axis, not the visible part: labels drawn before a scroll
    // must match those drawn after it.
    return Ruler_ScaleChoose(m_display.m_time_per_pixel, m_display.SampleRate_GetHighest(),
                             m_display.Moment_GetLongest());
}

// The batches must arrive empty, since ShapeBatch::Draw paints whatever was gathered before in the
// colour it is given. Scales_Draw leaves batch[0] empty again, so the ruler can reuse it.
void DisplayScales::Draw(wxDC &dc, const wxRect &damage, ShapeBatch (&batch)[3])
{
    Scales_Draw(dc, damage, batch[0]);
    Ruler_Draw(dc, damage, batch);
}

void DisplayScales::Ruler_Draw(wxDC &dc, const wxRect &damage, ShapeBatch (&batch)[3]) const
{
    const Display &d = m_display;
    const wxSize client = d.GetClientSize();
    const int32_t left = d.ScrollX_Get();
    const int32_t top = d.ScrollY_Get();
    const wxRect strip = damage * wxRect(left, top, client.x, d.m_ruler_height);
    if (strip.IsEmpty())
        return;
    dc.SetLogicalFunction(wxCOPY);
    ShapeBatch &background = batch[0];
    background.Rect_Add(strip);
    background.Draw(dc, d.m_colours.m_ruler_background);

    // Ticks and labels right of the scales only.
    const wxRect area = strip * wxRect(left + d.m_scale_width, top, client.x - d.m_scale_width, d.m_ruler_height - 1);
    // The line under the ruler takes its bottom pixel row, which area leaves out. Its width
    // overshoots the window by the scale width, and the intersection with strip cuts it back.
    ShapeBatch &edge = batch[1];
    edge.Rect_Add(strip * wxRect(left + d.m_scale_width, top + d.m_ruler_height - 1, client.x, 1));
    edge.Draw(dc, d.m_colours.m_wave_indent);
    if (area.IsEmpty())
    {
        d.Clip_Set(dc, damage);
        return;
    }
    d.Clip_Set(dc, area);

    const RulerScale scale = Ruler_Scale();
    // A label starts right of its tick: one that starts left of the damage may reach into it.
    const int64_t column_first = std::max<int64_t>(int64_t(area.GetLeft()) - DISPLAY_RULER__LABEL_GAP - d.Column_X0(), 0);
    const int64_t column_last = std::min<int64_t>(int64_t(area.GetRight()) - d.Column_X0(), d.m_wave_width_max);
    const int32_t bottom = top + d.m_ruler_height - 1;
    ShapeBatch &ticks = batch[1];
    struct Label
    {
        int32_t x;
        uint64_t k;
    };
    // Labels wait here until the ticks are painted, so text lands on top. Ticks past the 64th
    // label are still drawn, without text.
    Label labels[64];
    uint32_t labels_num = 0;
    // Ticks come in rising order, so the loop can stop at the first one past column_last.
    for (uint64_t j = Ruler_TickFirst(scale, Moment_AtColumn(static_cast<uint64_t>(column_first), d.m_time_per_pixel));;
         ++j)
    {
        const int64_t column = Ruler_TickMoment(scale, j) / static_cast<int64_t>(d.m_time_per_pixel);
        if (column > column_last)
            break;
        const int32_t x = static_cast<int32_t>(column) + d.Column_X0();
        // With m_minor 5, tick j = 15 is labelled and becomes k = 3, while 16 is a short one. In a
        // ruler 20 pixels high their lengths are 10 and 4, standing on the edge line.
        const bool major = j % scale.m_minor == 0;
        const int32_t length = major ? d.m_ruler_height / 2 : d.m_ruler_height / 5;
        ticks.Rect_Add(x, bottom - length, 1, length);
        if (major && labels_num < sizeof labels / sizeof labels[0])
            labels[labels_num++] = {x, j / scale.m_minor};
    }
    ticks.Draw(dc, d.m_colours.m_ruler_text);

    dc.SetFont(wxFont(wxFontInfo(7)));
    dc.SetTextForeground(d.m_colours.m_ruler_text);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    for (uint32_t i = 0; i < labels_num; ++i)
        dc.DrawText(Ruler_Label(scale, labels[i].k), labels[i].x + 2, top + 1);
    d.Clip_Set(dc, damage);
}

void DisplayScales::Scales_Draw(wxDC &dc, const wxRect &damage, ShapeBatch &batch)
{
    const Display &d = m_display;
    const wxSize client = d.GetClientSize();
    const int32_t left = d.ScrollX_Get();
    const int32_t top = d.ScrollY_Get();
    const wxRect column = damage * wxRect(left, top, d.m_scale_width, client.y);
    if (column.IsEmpty())
        return;

    // Every row's scale is the same picture, made once per row height and unit.
    const int32_t row_height = d.Row_GetHeight();
    if (!m_bitmap.IsOk() || m_bitmap_height != row_height ||
        m_bitmap_decibels != m_decibels)
    {
        m_bitmap = wxBitmap(d.m_scale_width, row_height);
        m_bitmap_height = row_height;
        m_bitmap_decibels = m_decibels;
        wxMemoryDC memory(m_bitmap);
        memory.SetBackground(wxBrush(d.m_colours.m_ruler_background));
        memory.Clear();
        memory.SetFont(wxFont(wxFontInfo(7)));
        memory.SetTextForeground(d.m_colours.m_ruler_text);
        memory.SetPen(wxPen(d.m_colours.m_ruler_text));
        // Marks count upward from this middle line while y grows downward: with mid 40, a mark of
        // 30 lands at y 10 and one of -30 at y 70.
        const int32_t mid = d.m_indent_y + d.m_wave_height_half - 1;
        for (const ScaleMark &mark :
             Scale_Marks(m_decibels, [&d](int32_t sample) { return d.Level_ToY(sample); }))
        {
            const int32_t y = mid - mark.m_y;
            memory.DrawLine(d.m_scale_width - 4, y, d.m_scale_width, y);
            const wxSize size = memory.GetTextExtent(mark.m_text);
            // Keeps the outer texts inside the row: a text 10 high at y 2 would start at -3 and is
            // moved to 0. The inner max covers a row lower than the text, as std::clamp needs its
            // upper bound not below its lower.
            const int32_t text_y = std::clamp(y - size.y / 2, 0, std::max(row_height - size.y, 0));
            memory.DrawText(mark.m_text, d.m_scale_width - 6 - size.x, text_y);
        }
        // The bitmap must leave the memory context before it is drawn elsewhere.
        memory.SelectObject(wxNullBitmap);
    }

    dc.SetLogicalFunction(wxCOPY);
    ShapeBatch &background = batch;
    background.Rect_Add(column);
    background.Draw(dc, d.GetBackgroundColour());
    for (uint32_t ix = 0; ix < d.m_proj.m_waves_num; ++ix)
    {
        const int32_t row_top = d.Row_GetTop(ix);
        if (row_top > column.GetBottom())
            break;
        // GetBottom is the last row inside the column, so the break compares with > and this skip
        // with <=: a row at 0 of height 50 is skipped when the column starts at 50.
        if (row_top + row_height <= column.GetTop())
            continue;
        dc.DrawBitmap(m_bitmap, left, row_top);
    }
}
