#pragma once

#include <cstdint>

// The wave display's arithmetic without a window: row geometry, the vertical
// level scale, the horizontal time scale with its zoom limits, the scrollable
// size and the cursor column. The display window derives from it, so these
// fields are the display's own; tests drive it headless.
//
// Coordinates are logical pixels of the scrolled area. The time ruler takes the
// top m_ruler_height pixels and the amplitude scales the left m_scale_width;
// rows and columns keep their rules in the area left: row 0 starts at
// y = m_ruler_height, and column c of the drawing area (x = c + Column_X0 ())
// starts at the moment c × m_time_per_pixel. Both are 0 until a window sets them.

// About 0.1 microsecond per column.
constexpr uint64_t DISPLAY_TIME_PER_PIXEL_MIN = 429;
// Ten million seconds per column.
constexpr uint64_t DISPLAY_TIME_PER_PIXEL_MAX = uint64_t(10000000) << 32;
// The scrollable width never shrinks below what a fit into a tiny window gives,
// so the drawing area never vanishes.
constexpr int32_t DISPLAY_VIRTUAL_WIDTH_MIN = 100;
// Nor grows past what signed 32-bit pixel coordinates can scroll through.
constexpr int32_t DISPLAY_VIRTUAL_WIDTH_MAX = int32_t(1) << 30;
// Pixels per scroll unit, both directions.
constexpr int32_t DISPLAY_SCROLL_RATE = 10;

class DisplayGeometry
{
public:
    // Logical x of column 0 of every drawing area.
    int32_t Column_X0() const { return m_scale_width + m_indent_x; }
    // The column under logical `x`, not clamped.
    int32_t Column_FromX(int32_t x) const { return x - Column_X0(); }

    // Top of row `wave_ix`: its frame starts there.
    int32_t Row_GetTop(uint32_t wave_ix) const;
    // Frame, drawing area and frame: m_wave_height + 2 × m_indent_y.
    int32_t Row_GetHeight() const;
    // Row height plus the gap to the next row.
    int32_t Row_GetPitch() const;
    // The row under `y`; -1 above the first row and in the gaps between rows.
    // Rows past the last wave are the caller's to reject.
    int32_t WaveIx_FromY(int32_t y) const;
    // Every row, without a gap after the last and without the ruler; 0 without waves.
    int32_t Height_GetTotal(uint32_t waves_num) const;
    // Offset above the middle line of a sample, -m_wave_height_half … m_wave_height_half - 1.
    int32_t Level_ToY(int32_t sample) const;

    // Recomputes the scrollable size for the longest wave (a moment) and the
    // number of rows. A scale zoomed in so far that the width would pass
    // DISPLAY_VIRTUAL_WIDTH_MAX is coarsened to fit, a width below
    // DISPLAY_VIRTUAL_WIDTH_MIN is raised to it, and the cursor is kept inside
    // the new drawing area. Without waves nothing changes.
    void Layout_Compute(int64_t moment_longest, uint32_t waves_num);
    // Scales the longest wave to `client_width` less the scales (at least
    // DISPLAY_VIRTUAL_WIDTH_MIN).
    // Nothing to fit (no waves, or all of them empty) keeps the scale; a fit may be
    // finer than DISPLAY_TIME_PER_PIXEL_MIN, never below one moment per column.
    void Zoom_Fit(int32_t client_width, int64_t moment_longest, bool has_waves);
    // The new scale only: divided (in) or multiplied by `factor`, truncated,
    // kept within DISPLAY_TIME_PER_PIXEL_MIN … DISPLAY_TIME_PER_PIXEL_MAX; a scale
    // already finer than the minimum stays when zooming in.
    void Zoom_Scale(bool in, double factor);
    // A zoom without the window: the new scale, the new layout, and the cursor
    // back on the moment it stood on.
    void Zoom_Compute(bool in, double factor, int64_t moment_longest, uint32_t waves_num);

    // Limits m_cursor_pos_x to 0 … m_wave_width_max; a value that went negative becomes 0.
    void Cursor_Clamp();
    // The cursor on the column holding `moment`, clamped.
    void Cursor_FromMoment(int64_t moment);
    // The moment at the cursor column's left edge.
    int64_t Cursor_GetMoment() const;
    // Where to scroll (in pixels) so that the cursor sits inside a window of
    // `client_width` scrolled to `scroll_x`, at least `indent` × width away from
    // either edge; width and edges are those of the area right of the scales.
    // False when the cursor is already there.
    bool ScrollToCursor_Target(double indent, int32_t client_width, int32_t scroll_x, int32_t &target) const;

    // The moment of logical `x` for a time range: the column under it, clamped to
    // the drawing area, as a click places the cursor.
    int64_t Range_MomentAtX(int32_t x) const;
    // The logical columns [x_begin, x_end) a range of moments shades: those whose
    // left edge lies in [begin, end), clamped to the drawing area. Empty
    // (x_begin == x_end) when none does.
    void Range_GetColumns(int64_t begin, int64_t end, int32_t &x_begin, int32_t &x_end) const;
    // The row a drag at `y` reaches: the row under it, the row above a gap, the
    // first or the last row beyond them. -1 without rows.
    int32_t Range_RowAtY(int32_t y, uint32_t waves_num) const;

    int32_t m_wave_height = 100;
    int32_t m_wave_height_half = 50;
    int32_t m_indent_x = 3;
    int32_t m_indent_y = 3;
    int32_t m_space_y = 5;
    int32_t m_ruler_height = 0;
    int32_t m_scale_width = 0;
    int32_t m_virtual_width = DISPLAY_VIRTUAL_WIDTH_MIN;
    int32_t m_virtual_height = 0;
    int32_t m_wave_width_max = DISPLAY_VIRTUAL_WIDTH_MIN - 2 * 3;
    uint64_t m_time_per_pixel = uint64_t(1) << 32; // moments per column
    uint32_t m_cursor_pos_x = 0;
};
