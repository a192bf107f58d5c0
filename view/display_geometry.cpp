/*
 * Converts between moments, pixel columns and row positions for a stack of waves on one time axis.
 * The shared scale is m_time_per_pixel: zooming changes it, Layout_Compute derives the scrollable
 * size and the drawing width from it, and the cursor and range conversions rely on both. After a
 * change of scale the layout therefore has to be computed before columns are used again. Window
 * width, scroll position and wave count come in as arguments.
 */
#include "view/display_geometry.h"

#include <algorithm>

#include "base/fatal.h"

int32_t DisplayGeometry::Row_GetTop(uint32_t wave_ix) const
{
    return m_ruler_height + static_cast<int32_t>(wave_ix) * Row_GetPitch();
}

int32_t DisplayGeometry::Row_GetHeight() const
{
    ASSERT_FATAL(m_wave_height >= 2);
    // The half is stored apart from the height, so both must change together; Level_ToY takes its
    // limits from it.
    ASSERT_FATAL(m_wave_height_half == m_wave_height / 2);
    return m_wave_height + 2 * m_indent_y;
}

int32_t DisplayGeometry::Row_GetPitch() const
{
    return Row_GetHeight() + m_space_y;
}

// Gives -1 on the ruler and in the gap under a row. With rows 100 high and gaps of 10, 105 below
// the ruler is a gap and 110 is row 1. The index is not checked against the number of waves.
int32_t DisplayGeometry::WaveIx_FromY(int32_t y) const
{
    y -= m_ruler_height;
    if (y < 0)
        return -1;
    const int32_t pitch = Row_GetPitch();
    if (y % pitch >= Row_GetHeight())
        return -1;
    return y / pitch;
}

int32_t DisplayGeometry::Height_GetTotal(uint32_t waves_num) const
{
    ASSERT_FATAL(m_indent_y >= 1);
    ASSERT_FATAL(m_space_y >= 0);
    if (!waves_num)
        return 0;
    // Gaps lie only between rows, so the one after the last row is taken off.
    return static_cast<int32_t>(waves_num) * Row_GetPitch() - m_space_y;
}

// Spreads the 32-bit sample range over the wave height: at height 100 a sample of 2^30 gives 25,
// and -1 gives -1.
int32_t DisplayGeometry::Level_ToY(int32_t sample) const
{
    // An arithmetic shift: negative samples round toward minus infinity.
    const int64_t y = (static_cast<int64_t>(sample) * m_wave_height) >> 32;
    // An odd height needs the limits: at 101 the highest sample gives 50, one more than the half
    // of 50 allows.
    return static_cast<int32_t>(std::clamp<int64_t>(y, -m_wave_height_half, m_wave_height_half - 1));
}

// Without waves the previous layout stays as it is.
void DisplayGeometry::Layout_Compute(int64_t moment_longest, uint32_t waves_num)
{
    ASSERT_FATAL(m_indent_x >= 1);
    if (!waves_num)
        return;
    ASSERT_FATAL(m_time_per_pixel);

    const int64_t longest = std::max<int64_t>(moment_longest, 0);
    // A wave opened after zooming in may not fit the scrollable range at this scale.
    if (longest / static_cast<int64_t>(m_time_per_pixel) > DISPLAY_VIRTUAL_WIDTH_MAX)
        m_time_per_pixel = static_cast<uint64_t>(longest / DISPLAY_VIRTUAL_WIDTH_MAX + 1);
    // Divided afresh because the scale may just have been coarsened; the + 1 there keeps this
    // quotient within the maximum.
    const int64_t width = longest / static_cast<int64_t>(m_time_per_pixel);
    const int32_t area_width = static_cast<int32_t>(std::max<int64_t>(width, DISPLAY_VIRTUAL_WIDTH_MIN));
    m_virtual_width = m_scale_width + area_width;
    m_virtual_height = m_ruler_height + Height_GetTotal(waves_num);
    m_wave_width_max = area_width - 2 * m_indent_x;
    ASSERT_FATAL((signed)m_wave_width_max > 0);
    // Waves shortened by processing shrink the area under the cursor.
    Cursor_Clamp();
}

// Sets the scale and a provisional width only; the drawing width and the cursor limit still need
// Layout_Compute.
void DisplayGeometry::Zoom_Fit(int32_t client_width, int64_t moment_longest, bool has_waves)
{
    const int32_t width = std::max(client_width - m_scale_width, DISPLAY_VIRTUAL_WIDTH_MIN);
    m_virtual_width = m_scale_width + width;
    if (!has_waves || moment_longest <= 0)
        return;
    // A short wave fills the window even finer than zooming in may go.
    const uint64_t time_per_pixel = static_cast<uint64_t>(moment_longest / width);
    // The lower limit of 1 keeps a wave shorter than the window is wide from giving a zero scale,
    // which later divisions could not take.
    m_time_per_pixel = std::clamp(time_per_pixel, uint64_t(1), DISPLAY_TIME_PER_PIXEL_MAX);
}

void DisplayGeometry::Zoom_Scale(bool in, double factor)
{
    // Zooming in never coarsens a fit that is already finer than the limit.
    if (in && m_time_per_pixel <= DISPLAY_TIME_PER_PIXEL_MIN)
        return;
    // A result that is not a number fails the comparison below and so ends at the minimum.
    const double scaled =
        in ? static_cast<double>(m_time_per_pixel) / factor : static_cast<double>(m_time_per_pixel) * factor;
    // Compared as doubles first: the conversion of an out-of-range double is undefined.
    if (!(scaled >= static_cast<double>(DISPLAY_TIME_PER_PIXEL_MIN)))
        m_time_per_pixel = DISPLAY_TIME_PER_PIXEL_MIN;
    else if (scaled >= static_cast<double>(DISPLAY_TIME_PER_PIXEL_MAX))
        m_time_per_pixel = DISPLAY_TIME_PER_PIXEL_MAX;
    else
        m_time_per_pixel = static_cast<uint64_t>(scaled);
}

void DisplayGeometry::Zoom_Compute(bool in, double factor, int64_t moment_longest, uint32_t waves_num)
{
    // Read before the scale changes, since the cursor is stored as a column: column 100 at 40 per
    // pixel is moment 4000, which becomes column 200 at 20.
    const int64_t cursor_moment = Cursor_GetMoment();
    Zoom_Scale(in, factor);
    Layout_Compute(moment_longest, waves_num);
    // Comes after the layout, because the column is limited by the new drawing width.
    Cursor_FromMoment(cursor_moment);
}

void DisplayGeometry::Cursor_Clamp()
{
    // Read as signed, so that a position stepped below zero, wrapped in the unsigned field, goes
    // back to 0.
    const int32_t x = static_cast<int32_t>(m_cursor_pos_x);
    if (x < 0)
        m_cursor_pos_x = 0;
    else if (x > m_wave_width_max)
        m_cursor_pos_x = static_cast<uint32_t>(m_wave_width_max);
}

void DisplayGeometry::Cursor_FromMoment(int64_t moment)
{
    ASSERT_FATAL(m_time_per_pixel);
    const uint64_t column = moment < 0 ? 0 : static_cast<uint64_t>(moment) / m_time_per_pixel;
    // Limited while still 64 bits wide; narrowing first could wrap a distant moment to a column
    // near the start.
    m_cursor_pos_x = static_cast<uint32_t>(std::min<uint64_t>(column, static_cast<uint64_t>(m_wave_width_max)));
    Cursor_Clamp();
}

// The moment at the left edge of the cursor's column. The product can exceed 64 bits, so it is
// formed in 128 and capped.
int64_t DisplayGeometry::Cursor_GetMoment() const
{
    __extension__ typedef unsigned __int128 uint128;
    const uint128 moment = static_cast<uint128>(m_cursor_pos_x) * m_time_per_pixel;
    return moment > INT64_MAX ? INT64_MAX : static_cast<int64_t>(moment);
}

// Returns false and leaves `target` alone when the cursor is already inside the margins. An indent
// of 0.5 centres it; a larger one makes the margins cross and trips the assertion.
bool DisplayGeometry::ScrollToCursor_Target(double indent, int32_t client_width, int32_t scroll_x,
                                            int32_t &target) const
{
    ASSERT_FATAL(indent >= 0.0);
    ASSERT_FATAL(indent <= 1.0);
    ASSERT_FATAL((signed)m_cursor_pos_x >= 0);
    ASSERT_FATAL(m_cursor_pos_x <= static_cast<uint32_t>(m_wave_width_max));

    // The waves' part of the window: right of the scales.
    const int64_t width = std::max<int64_t>(int64_t(client_width) - m_scale_width, 0);
    const int64_t left = int64_t(scroll_x) + m_scale_width;
    const int64_t margin = static_cast<int64_t>(indent * static_cast<double>(width));
    const int64_t x_min = left + margin;
    const int64_t x_max = left + width - margin;
    ASSERT_FATAL(x_min <= x_max);

    const int64_t cx = static_cast<int64_t>(m_cursor_pos_x) + Column_X0();
    if (x_min <= cx && cx < x_max)
        return false;
    // The scale width comes off because a scroll position counts from the window's left edge. With
    // scales 100 wide and a margin of 100, a cursor at 450 left of view gives 250, which puts it
    // exactly on the left margin.
    const int64_t wanted = (cx < x_min ? cx - margin : cx + margin - width) - m_scale_width;
    target = static_cast<int32_t>(std::clamp<int64_t>(wanted, 0, m_wave_width_max));
    return true;
}

int64_t DisplayGeometry::Range_MomentAtX(int32_t x) const
{
    // A pointer dragged past either side counts as the nearest end of the drawing area.
    const int64_t c = std::clamp<int64_t>(Column_FromX(x), 0, std::max(m_wave_width_max, 0));
    __extension__ typedef unsigned __int128 uint128;
    const uint128 moment = static_cast<uint128>(c) * m_time_per_pixel;
    return moment > INT64_MAX ? INT64_MAX : static_cast<int64_t>(moment);
}

// A column belongs to the range when its left edge does. At 10 per pixel [15, 40) covers columns 2
// and 3, and [12, 18) covers none. Ranges that meet at a moment therefore share no column.
void DisplayGeometry::Range_GetColumns(int64_t begin, int64_t end, int32_t &x_begin, int32_t &x_end) const
{
    ASSERT_FATAL(m_time_per_pixel);
    // The first column whose left edge is at or after a moment: a ceiling division.
    const auto column_from = [this](int64_t moment) -> int64_t {
        if (moment <= 0)
            return 0;
        const uint64_t m = static_cast<uint64_t>(moment);
        const uint64_t c = m / m_time_per_pixel + (m % m_time_per_pixel ? 1 : 0);
        return static_cast<int64_t>(std::min<uint64_t>(c, static_cast<uint64_t>(std::max(m_wave_width_max, 0))));
    };
    const int64_t c_begin = column_from(begin);
    // A reversed range comes out empty instead of with a negative width.
    const int64_t c_end = std::max(column_from(end), c_begin);
    x_begin = static_cast<int32_t>(c_begin) + Column_X0();
    x_end = static_cast<int32_t>(c_end) + Column_X0();
}

// Unlike WaveIx_FromY, this settles on a row wherever the pointer is: the ruler counts as the
// first row, a gap as the row above it, and the space below as the last.
int32_t DisplayGeometry::Range_RowAtY(int32_t y, uint32_t waves_num) const
{
    if (!waves_num)
        return -1;
    y -= m_ruler_height;
    if (y < 0)
        return 0;
    return static_cast<int32_t>(std::min<int64_t>(y / Row_GetPitch(), int64_t(waves_num) - 1));
}
