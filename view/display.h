#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <wx/colour.h>
#include <wx/event.h>
#include <wx/scrolwin.h>

#include "data/wave.h"
#include "sound/time_range.h"
#include "sound/wave_selection.h"
#include "view/display_colours.h"
#include "view/display_geometry.h"
#include "view/display_input.h"
#include "view/display_play.h"
#include "view/display_scales.h"
#include "view/shape_batch.h"

// A wheel notch scrolls in time by the waves' visible width over this.
constexpr int32_t DISPLAY_WHEEL__STEPS_PER_WIDTH = 10;

class Project;
class StatusFields;
class wxDC;
class wxRegion;

// The wave display: every wave of the project in its own row, one under another,
// on a common time axis, with a cursor column. Clicks select waves and place the
// cursor, keys and the wheel zoom and scroll, the pointer's time and sample index go
// to the status bar. A time ruler stands above the rows and an amplitude scale
// left of each row, both fixed while the rows scroll under them. The arithmetic
// (rows, scale, zoom, cursor) is DisplayGeometry's.
//
// A wave without samples, without a sample array (its allocation failed) or
// without a sample rate is drawn as an empty drawing area at every scale.
class Display : public wxScrolledWindow, public DisplayGeometry
{
public:
    Display(wxWindow *parent, Project &project);
    // Lets go of the mouse a drag holds.
    ~Display() override;

    // Where the pointer's time and sample and the range are shown; none at first.
    void Status_Use(StatusFields *status) { m_status = status; }

    // "/Display" "wave_view", default WAVE_VIEW_MODE__MIPMAP, taken as it is read,
    // and the scales' settings.
    void Config_Load();
    void Config_Save();

    // The end of the longest wave that has samples; 0 without one.
    int64_t Moment_GetLongest() const;
    // Scales the longest wave to the window's width.
    void Zoom_Fit();
    // Recomputes the scrollable size.
    void Layout_Update();
    // Rescales around the cursor, keeps it on its moment, centres it and repaints.
    void Zoom(bool in, double factor);
    // One zoom step (factor 2) around the client column `client_x`: the moment
    // under it stays under it, to the column, as far as the scroll range allows.
    // The cursor keeps its moment.
    void Zoom_AtPointer(bool in, int32_t client_x);
    // Scale and scroll so that [begin, end) fills the waves' part of the window,
    // begin at its left. An empty or reversed range does nothing.
    void Zoom_ToRange(int64_t begin, int64_t end);
    // Zoom_Fit for the menu: fit, lay out, scroll to the start, repaint.
    void Zoom_FitAll();
    // The pointer's time and sample in the status bar read again, where the
    // pointer is over the display: after a zoom, a scroll or a change of the waves.
    void Pointer_StatusShow();
    // Scrolls in time by `pixels` (negative: toward the start), clamped to the range.
    void Scroll_Time(int32_t pixels);
    // Scrolls the rows by `rows` row pitches (negative: up).
    void Scroll_Rows(int32_t rows);
    // The zoom and cursor keys: "+", "=", "-" (and the keypad's), Home, End and
    // the left and right arrows. False for any other key.
    bool Key_Handle(int key_code);

    // The highest sample rate among the waves; 0 without one.
    uint32_t SampleRate_GetHighest() const;

    // Draws the rows inside `damage` (rectangles of the client area, device
    // pixels) into `dc`, which is prepared for the current scroll position.
    // The paint handler and off-screen renders share it.
    void Paint(wxDC &dc, const wxRegion &damage);
    void Wave_Draw(wxDC &dc, const wxRect &rect, uint32_t wave_ix);
    void Wave_DrawColumns(wxDC &dc, int32_t beg_x, int32_t end_x, const Wave &wave, int32_t x0, int32_t y0);
    void Wave_DrawDetailed(wxDC &dc, int32_t beg_x, int32_t end_x, const Wave &wave, int32_t x0, int32_t y0);
    // The red cursor line across one row, exclusive-or onto what is there.
    void Cursor_Draw(wxDC &dc, int32_t top, int32_t height);

    // The whole window scrolls as one picture; the ruler stays at the top and the
    // scales at the left, so what the scroll carried away from them is drawn again:
    // the ruler after a scroll of the rows, the scales after a scroll in time.
    void ScrollWindow(int dx, int dy, const wxRect *rect = nullptr) override;

    // Invalidates the cursor's one-pixel column where it is in view.
    void Cursor_Refresh();
    void Cursor_Step(bool right);
    void Cursor_ToEdge(bool end);
    // Scrolls so that the cursor is in view, `indent` × the window width from either edge.
    void ScrollToCursor(double indent);
    uint64_t SampleIx_AtMoment(uint32_t wave_ix, int64_t moment, bool &inside) const;

    // The time range: moments [begin, end) on the rows of the selected waves, shaded
    // there. A drag across the rows sets it and selects the rows it passes, Shift+click
    // stretches it from the cursor, a plain click or Escape clears it.
    // False without a range.
    bool Range_Get(int64_t &begin, int64_t &end) const;
    bool Range_IsSet() const { return !m_range.IsEmpty(); }
    const TimeRange &Range_GetTime() const { return m_range; }
    // An empty range clears it. Repaints the columns whose shading changes, shows
    // the range in the status bar and tells the listener.
    void Range_Set(const TimeRange &range);
    void Range_Clear() { Range_Set(TimeRange()); }
    // The whole time of the selected waves (of all waves, all of them selected then,
    // when none is). False when they hold no samples.
    bool Range_SelectAll();
    // Shift with Left or Right moves the range's free edge by a column (`by_tick`:
    // by a tick of the ruler), with Home or End to the start or the end of the
    // longest wave; the other edge, the cursor's when it is one, stays. A range
    // grows from the cursor; with no wave selected it takes every row.
    void Range_KeyExtend(int key_code, bool by_tick);
    // The range's line in the status bar; empty without a range.
    void Range_StatusShow();
    // The waves the user selected: clicks on rows and drags across them choose them,
    // and every command acts on them.
    const WaveSelection &Selection_Get() const { return m_selection; }
    // Selects `selection` and repaints; tells the listener.
    void Selection_Set(const WaveSelection &selection);
    // Selects or deselects wave `ix` alone.
    void Wave_Select(uint32_t ix, bool is_selected = true);
    bool Wave_IsSelected(uint32_t ix) const { return m_selection.Contains(ix); }
    // Called after the range or the selection of rows has changed.
    void Listener_Set(std::function<void()> listener) { m_listener = std::move(listener); }
    // The shading of the range's columns in the row being drawn, inside the damage
    // and the drawing area at y0; nothing outside Wave_Draw.
    void Range_Draw(wxDC &dc, int32_t y0, const wxColour &colour);

    void OnPaint(wxPaintEvent &event);

    static bool Wave_IsEmpty(const Wave &wave);

    Project &m_proj;
    WaveViewMode m_wave_view_mode = WAVE_VIEW_MODE__MIPMAP;

    const DisplayColours m_colours;
    // The display's parts: the ruler and the scales, the play line, what the
    // pointer, the wheel and the keys do. The rows' drawing is the display's own
    // (display_draw.cpp).
    DisplayScales m_scales{*this};
    DisplayPlayLine m_play_line{*this};
    DisplayInput m_input{*this};

private:
    friend class DisplayInput;
    friend class DisplayPlayLine;
    friend class DisplayScales;

    int32_t ScrollY_Get() const;
    // Scrolls to logical x `pixels` (the horizontal scroll unit is one pixel).
    void ScrollX_Set(int32_t pixels);
    Wave &Wave_Get(uint32_t wave_ix) const;
    int32_t ScrollX_Get() const;
    // Writes one status bar field; nothing without a status bar.
    bool Status_Set(uint32_t field, const std::string &text);
    static void Clip_Set(wxDC &dc, const wxRect &rect);

    // Invalidates the one-pixel column at logical `x` where it is in view.
    void Column_Refresh(int32_t x);

    // Refreshes the logical columns [x_begin, x_end) of every row in view.
    void Columns_Refresh(int32_t x_begin, int32_t x_end);
    void Listener_Call();

    StatusFields *m_status = nullptr;
    TimeRange m_range;
    WaveSelection m_selection;
    int32_t m_draw_row = -1; // the row Wave_Draw is drawing
    std::function<void()> m_listener;

    wxRect m_damage;       // the damaged rectangle being drawn, logical pixels
    ShapeBatch m_batch[3]; // reused between columns, so drawing allocates nothing
};
