/*
 * Keeps the display's time range and row selection in step with the screen, the status bar and the
 * listener. Drags, key steps and select-all end in Range_Set, which invalidates the columns whose
 * shading may differ, rewrites the status text and calls the listener. Row changes made through
 * Selection_Set repaint the whole window instead. Painting and status text read the same m_range
 * and m_selection, so code that changes both sets the selection first.
 */
#include <algorithm>

#include <wx/dc.h>
#include <wx/defs.h>

#include "sound/project.h"
#include "view/display.h"
#include "view/display_status.h"

namespace {

// The status bar field of the range; fields 0 and 1 tell the pointer's time and
// sample, field 2 the play time.
constexpr uint32_t DISPLAY_RANGE__STATUS_FIELD = 3;

} // namespace

// Without a range the outputs stay untouched, so the result has to be tested before they are read.
bool Display::Range_Get(int64_t &begin, int64_t &end) const
{
    if (m_range.IsEmpty())
        return false;
    begin = m_range.begin;
    end = m_range.end;
    return true;
}

void Display::Columns_Refresh(int32_t x_begin, int32_t x_end)
{
    if (x_end <= x_begin)
        return;
    // Logical columns become window columns by taking off the scroll position; a strip wholly
    // scrolled out of view ends with left >= right and invalidates nothing.
    const int32_t v = ScrollX_Get();
    const wxSize client = GetClientSize();
    const int32_t left = std::max(x_begin - v, 0);
    const int32_t right = std::min(x_end - v, client.x);
    if (left < right)
        RefreshRect(wxRect(left, 0, right - left, client.y), true);
}

void Display::Range_Set(const TimeRange &range)
{
    const TimeRange set = range.IsEmpty() ? TimeRange() : range;
    if (set.begin != m_range.begin || set.end != m_range.end)
    {
        // Only the columns that change their shading: both ends move independently.
        int32_t old_begin = 0, old_end = 0, new_begin = 0, new_end = 0;
        if (!m_range.IsEmpty())
            Range_GetColumns(m_range.begin, m_range.end, old_begin, old_end);
        if (!set.IsEmpty())
            Range_GetColumns(set.begin, set.end, new_begin, new_end);
        // A side that shades no column gives no usable ends to compare, so the other is repainted
        // whole and Columns_Refresh drops the empty one.
        if (old_begin == old_end || new_begin == new_end)
        {
            Columns_Refresh(old_begin, old_end);
            Columns_Refresh(new_begin, new_end);
        }
        else
        {
            // Going from columns 10–20 to 10–25 repaints just 20–25. For ranges apart, say 10–20
            // and 30–40, the strips 10–30 and 20–40 still cover both.
            Columns_Refresh(std::min(old_begin, new_begin), std::max(old_begin, new_begin));
            Columns_Refresh(std::min(old_end, new_end), std::max(old_end, new_end));
        }
        m_range = set;
    }
    // Runs for an unchanged range too: a drag may have altered m_selection alone, which picks the
    // row whose samples are shown.
    Range_StatusShow();
    Listener_Call();
}

bool Display::Range_SelectAll()
{
    const bool any_selected = !m_selection.IsEmpty();
    // Starts inverted so that the first wave sets both ends; if no wave counts, it stays inverted
    // and the test after the loop returns false.
    TimeRange range{INT64_MAX, INT64_MIN};
    for (uint32_t i = 0; i < m_proj.m_waves_num; ++i)
    {
        if (any_selected && !m_selection.Contains(i))
            continue;
        const Wave &wave = Wave_Get(i);
        if (Wave_IsEmpty(wave))
            continue;
        range.begin = std::min(range.begin, wave.m_moment_begin);
        range.end = std::max(range.end, wave.m_moment_begin + wave.Duration_Get());
    }
    if (range.IsEmpty())
        return false;
    if (!any_selected)
    {
        // Assigned directly, not through Selection_Set, so that the listener is called once, by
        // Range_Set, with both changes in place.
        m_selection = WaveSelection::All(m_proj.m_waves_num);
        Refresh();
    }
    Range_Set(range);
    return true;
}

void Display::Range_KeyExtend(int key_code, bool by_tick)
{
    const int64_t longest = Moment_GetLongest();
    if (!longest)
        return;
    // One edge stays, the cursor's when it is one; the other moves.
    const int64_t cursor = Cursor_GetMoment();
    int64_t anchor = cursor;
    int64_t edge = cursor;
    if (!m_range.IsEmpty())
    {
        // When neither end is the cursor's moment, the begin stays and the end moves.
        anchor = m_range.end == cursor ? m_range.end : m_range.begin;
        edge = anchor == m_range.begin ? m_range.end : m_range.begin;
    }
    const int64_t step = by_tick ? Ruler_TickMoment(m_scales.Ruler_Scale(), 1) : int64_t(m_time_per_pixel);
    switch (key_code)
    {
    case WXK_LEFT: edge -= step; break;
    case WXK_RIGHT: edge += step; break;
    case WXK_HOME: edge = 0; break;
    case WXK_END: edge = longest; break;
    default: return;
    }
    edge = std::clamp<int64_t>(edge, 0, longest);
    // As a drag does, the range takes rows: all of them when none is selected.
    if (m_selection.Get().empty())
        Selection_Set(WaveSelection::All(m_proj.m_waves_num));
    // Ordering the two lets the edge cross the anchor: with the cursor at 100, an edge going from
    // 120 to 90 turns 100–120 into 90–100, and the next key still keeps 100.
    Range_Set(TimeRange{std::min(anchor, edge), std::max(anchor, edge)});
}

void Display::Range_StatusShow()
{
    if (m_range.IsEmpty())
    {
        Status_Set(DISPLAY_RANGE__STATUS_FIELD, "");
        return;
    }
    // The samples of the first of the range's rows, at its own rate.
    for (uint32_t i = 0; i < m_proj.m_waves_num; ++i)
    {
        if (!m_selection.Contains(i) || Wave_IsEmpty(Wave_Get(i)))
            continue;
        const SampleSpan span = TimeRange_GetSamples(m_range, Wave_Get(i));
        Status_Set(DISPLAY_RANGE__STATUS_FIELD, Status_RangeText(m_range.begin, m_range.end, true, span.first, span.count));
        return;
    }
    Status_Set(DISPLAY_RANGE__STATUS_FIELD, Status_RangeText(m_range.begin, m_range.end, false, 0, 0));
}

void Display::Listener_Call()
{
    if (m_listener)
        m_listener();
}

void Display::Selection_Set(const WaveSelection &selection)
{
    m_selection = selection;
    Refresh();
    Listener_Call();
}

void Display::Wave_Select(uint32_t ix, bool is_selected)
{
    WaveSelection selection = m_selection;
    selection.Set(ix, is_selected);
    Selection_Set(selection);
}

void Display::Range_Draw(wxDC &dc, int32_t y0, const wxColour &colour)
{
    if (m_range.IsEmpty() || m_draw_row < 0 || !m_selection.Contains(static_cast<uint32_t>(m_draw_row)))
        return;
    int32_t x_begin, x_end;
    Range_GetColumns(m_range.begin, m_range.end, x_begin, x_end);
    // The intersection with the damaged area keeps shading off pixels that are not being
    // repainted.
    const wxRect shade = m_damage * wxRect(x_begin, y0, x_end - x_begin, m_wave_height);
    if (shade.IsEmpty())
        return;
    ShapeBatch &batch = m_batch[0];
    batch.Rect_Add(shade);
    batch.Draw(dc, colour);
}
