/*
 * Checks the arithmetic of the wave display on bare DisplayGeometry values, with no window opened.
 * Time is a 64-bit count with 2^32 moments to the second, and one column covers m_time_per_pixel
 * of them. The zoom calls settle that scale, the layout derives the virtual width from it and from
 * the longest wave, and the cursor column is held to m_wave_width_max. The tests of zooming,
 * fitting, the cursor and scrolling start from Geometry_Fitted, so they begin with a scale and a
 * width that agree.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "view/display_geometry.h"

namespace {

constexpr int64_t SECOND = int64_t(1) << 32;

// A display of `waves_num` rows whose longest wave lasts `longest`, fitted to a
// window of `client_width`.
DisplayGeometry Geometry_Fitted(int32_t client_width, int64_t longest, uint32_t waves_num = 1)
{
    // The scale has to be fitted first, because Layout_Compute divides the longest wave by it to
    // get the width. With no waves Zoom_Fit is told so and keeps the scale it has.
    DisplayGeometry geometry;
    geometry.Zoom_Fit(client_width, longest, waves_num > 0);
    geometry.Layout_Compute(longest, waves_num);
    return geometry;
}

} // namespace

TEST(DisplayGeometry, RowsAndGapsOfThreeWaves)
{
    DisplayGeometry geometry;
    EXPECT_EQ(geometry.Row_GetHeight(), 106);
    EXPECT_EQ(geometry.Row_GetPitch(), 111);
    EXPECT_EQ(geometry.Height_GetTotal(0), 0);
    EXPECT_EQ(geometry.Height_GetTotal(1), 106);
    EXPECT_EQ(geometry.Height_GetTotal(3), 328);
    EXPECT_EQ(geometry.Row_GetTop(0), 0);
    EXPECT_EQ(geometry.Row_GetTop(2), 222);

    // Both edges of each row and gap. Wave 1 starts at 111 and covers 106 lines, so 216 is its
    // last line and 217 to 221 are the gap of 111 - 106 = 5 lines, which belongs to no wave.
    const struct
    {
        int32_t y;
        int32_t wave_ix;
    } cases[] = {
        {-1, -1}, {0, 0},   {105, 0}, {106, -1}, {110, -1}, {111, 1},
        {216, 1}, {217, -1}, {221, -1}, {222, 2}, {327, 2},  {328, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(geometry.WaveIx_FromY(c.y), c.wave_ix) << "y = " << c.y;

    geometry.Layout_Compute(SECOND, 3);
    EXPECT_EQ(geometry.m_virtual_height, 328);
}

TEST(DisplayGeometry, LevelsMapOntoTheDrawingAreaHeight)
{
    const DisplayGeometry geometry;
    // The values agree with sample × 100 >> 32: 2^30 gives 25, and INT32_MAX gives 49 because
    // 49.99 is cut. The range is therefore -50 to 49, one line longer on the negative side.
    const struct
    {
        int32_t sample;
        int32_t y;
    } cases[] = {
        {INT32_MAX, 49}, {INT32_MIN, -50}, {int32_t(1) << 30, 25}, {-(int32_t(1) << 30), -25}, {0, 0},
        // The shift rounds toward minus infinity.
        {-1, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(geometry.Level_ToY(c.sample), c.y) << "sample " << c.sample;
}

TEST(DisplayGeometry, ZoomStopsAtItsLimits)
{
    // A step that would pass a limit lands on it: 600 / 2 = 300 becomes 429, and 6000000 s doubled
    // becomes 10000000 s per column. From the limit itself a further step changes nothing.
    const struct
    {
        uint64_t from;
        bool in;
        uint64_t to;
    } cases[] = {
        {600, true, 429},
        {1000, true, 500},
        {uint64_t(1) << 32, true, uint64_t(1) << 31},
        {429, true, 429},
        {uint64_t(6000000) << 32, false, uint64_t(10000000) << 32},
        {uint64_t(10000000) << 32, false, uint64_t(10000000) << 32},
        {uint64_t(1) << 32, false, uint64_t(1) << 33},
    };
    for (const auto &c : cases)
    {
        DisplayGeometry geometry;
        geometry.m_time_per_pixel = c.from;
        geometry.Zoom_Scale(c.in, 2.0);
        EXPECT_EQ(geometry.m_time_per_pixel, c.to) << c.from << (c.in ? " in" : " out");
    }
}

TEST(DisplayGeometry, ZoomKeepsTheMomentUnderTheCursor)
{
    // 60 seconds of sound fitted to 1000 columns, the cursor at 20.5 s.
    DisplayGeometry geometry = Geometry_Fitted(1000, 60 * SECOND);
    geometry.Cursor_FromMoment(20 * SECOND + SECOND / 2);

    // Five steps in and five out, mixed, so the scale ends near where it began. Each step may move
    // the cursor left by less than one column, since its moment is rounded down to a column start;
    // the 0.25 s allowed at the end bounds the sum of these losses.
    const bool steps[] = {true, true, true, false, true, false, false, false, false, true};
    for (bool in : steps)
    {
        // Read before the zoom, which changes both the scale and the cursor column.
        const int64_t moment = geometry.Cursor_GetMoment();
        geometry.Zoom_Compute(in, 2.0, 60 * SECOND, 1);
        // The new cursor column holds the old cursor moment.
        const int64_t column = static_cast<int64_t>(geometry.m_time_per_pixel);
        EXPECT_LE(geometry.Cursor_GetMoment(), moment) << column << " moments per column";
        EXPECT_GT(geometry.Cursor_GetMoment() + column, moment) << column << " moments per column";
    }
    EXPECT_NEAR(static_cast<double>(geometry.Cursor_GetMoment()) / SECOND, 20.5, 0.25);
}

TEST(DisplayGeometry, ZoomingOutNeverMakesTheDrawingAreaVanish)
{
    DisplayGeometry geometry = Geometry_Fitted(1000, SECOND);
    // The cursor starts on the last column, 994, so the shrinking area must pull it along. The
    // scale needs 34 doublings to reach its limit; the rest of the 64 check that it stays there.
    geometry.m_cursor_pos_x = static_cast<uint32_t>(geometry.m_wave_width_max);
    for (int i = 0; i < 64; ++i)
        geometry.Zoom_Compute(false, 2.0, SECOND, 1);
    EXPECT_EQ(geometry.m_time_per_pixel, DISPLAY_TIME_PER_PIXEL_MAX);
    EXPECT_EQ(geometry.m_virtual_width, DISPLAY_VIRTUAL_WIDTH_MIN);
    EXPECT_EQ(geometry.m_wave_width_max, DISPLAY_VIRTUAL_WIDTH_MIN - 6);
    EXPECT_LE(geometry.m_cursor_pos_x, static_cast<uint32_t>(geometry.m_wave_width_max));
}

TEST(DisplayGeometry, FittingNeverLeavesAZeroScaleOrWidth)
{
    // The scale is the longest wave divided by the window width, with the width taken as at least
    // 100 and the quotient as at least 1. So 600 moments over 1000 pixels give 0, raised to 1, and
    // the area is 600 columns wide instead of 1000.
    const struct
    {
        const char *what;
        int32_t client_width;
        int64_t longest;
        uint32_t waves_num;
        uint64_t time_per_pixel;
        int32_t virtual_width;
        int32_t wave_width_max;
    } cases[] = {
        {"a 1000-pixel window", 1000, 10 * SECOND, 1, uint64_t(10 * SECOND / 1000), 1000, 994},
        {"a window narrower than 100 pixels", 40, 10 * SECOND, 1, uint64_t(10 * SECOND / 100), 100, 94},
        {"a window of no width", 0, 10 * SECOND, 2, uint64_t(10 * SECOND / 100), 100, 94},
        {"waves that are all empty keep the scale", 1000, 0, 2, uint64_t(SECOND), 100, 94},
        {"no waves keep the scale and the initial area", 1000, 0, 0, uint64_t(SECOND), 1000, 94},
        // Finer than zooming in may go: the short wave still fills the window.
        {"a wave too short for the finest zoom", 1000, 100000, 1, 100, 1000, 994},
        {"a wave of fewer moments than pixels", 1000, 600, 1, 1, 600, 594},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        const DisplayGeometry geometry = Geometry_Fitted(c.client_width, c.longest, c.waves_num);
        EXPECT_EQ(geometry.m_time_per_pixel, c.time_per_pixel);
        EXPECT_EQ(geometry.m_virtual_width, c.virtual_width);
        EXPECT_EQ(geometry.m_wave_width_max, c.wave_width_max);
    }
}

TEST(DisplayGeometry, ZoomingInStaysWithinTheScrollableRange)
{
    // 100000 seconds of sound: at the finest scale it would be 10^12 columns wide.
    const int64_t longest = 100000 * SECOND;
    DisplayGeometry geometry = Geometry_Fitted(1000, longest);
    geometry.m_cursor_pos_x = 500;
    // The fit gives 100 s per column, and 40 halvings would take that below one moment. The limit
    // on the virtual width must stop the zoom long before.
    for (int i = 0; i < 40; ++i)
        geometry.Zoom_Compute(true, 2.0, longest, 1);
    EXPECT_LE(geometry.m_virtual_width, DISPLAY_VIRTUAL_WIDTH_MAX);
    EXPECT_GT(geometry.m_virtual_width, DISPLAY_VIRTUAL_WIDTH_MAX / 2);
    // The added 1 makes the divisor larger than the exact quotient, so the longest wave divided by
    // this scale stays below the maximum width.
    EXPECT_EQ(geometry.m_time_per_pixel, uint64_t(longest / DISPLAY_VIRTUAL_WIDTH_MAX + 1));
    // Still in the middle of the sound.
    EXPECT_NEAR(static_cast<double>(geometry.Cursor_GetMoment()), static_cast<double>(longest / 2),
                static_cast<double>(longest) / 1000);

    // A long wave arriving after a short one was zoomed into coarsens the scale.
    DisplayGeometry short_first = Geometry_Fitted(1000, SECOND);
    for (int i = 0; i < 40; ++i)
        short_first.Zoom_Compute(true, 2.0, SECOND, 1);
    EXPECT_EQ(short_first.m_time_per_pixel, DISPLAY_TIME_PER_PIXEL_MIN);
    // At the finest scale the long wave needs about 10^12 columns, more than 32 bits hold.
    // Layout_Compute must coarsen the scale before it stores a width, or the width could wrap to a
    // negative number.
    short_first.Layout_Compute(longest, 2);
    EXPECT_LE(short_first.m_virtual_width, DISPLAY_VIRTUAL_WIDTH_MAX);
    EXPECT_GT(short_first.m_wave_width_max, 0);
}

TEST(DisplayGeometry, LayoutKeepsTheCursorInsideAShorterArea)
{
    DisplayGeometry geometry = Geometry_Fitted(1000, 10 * SECOND);
    geometry.m_cursor_pos_x = 990;
    // The scale stays at 10 ms per column, so half the sound takes 500 columns, of which the
    // cursor may use up to 500 - 6 = 494.
    geometry.Layout_Compute(5 * SECOND, 1);
    EXPECT_EQ(geometry.m_virtual_width, 500);
    EXPECT_EQ(geometry.m_cursor_pos_x, 494u);
}

TEST(DisplayGeometry, CursorClampAndMoment)
{
    DisplayGeometry geometry = Geometry_Fitted(1000, 10 * SECOND);
    // The column is unsigned, so -7 is stored as 4294967289. The clamp must read it as a negative
    // position and give 0, not the right edge.
    geometry.m_cursor_pos_x = static_cast<uint32_t>(-7);
    geometry.Cursor_Clamp();
    EXPECT_EQ(geometry.m_cursor_pos_x, 0u);
    geometry.m_cursor_pos_x = 5000;
    geometry.Cursor_Clamp();
    EXPECT_EQ(geometry.m_cursor_pos_x, 994u);

    geometry.Cursor_FromMoment(SECOND);
    EXPECT_EQ(geometry.m_cursor_pos_x, uint32_t(SECOND / int64_t(geometry.m_time_per_pixel)));
    geometry.Cursor_FromMoment(-SECOND);
    EXPECT_EQ(geometry.m_cursor_pos_x, 0u);
    // This moment divided by the scale is about 2 × 10^11, so the limit has to be applied before
    // the column is narrowed to 32 bits.
    geometry.Cursor_FromMoment(INT64_MAX);
    EXPECT_EQ(geometry.m_cursor_pos_x, 994u);
}

TEST(DisplayGeometry, ScrollToCursorInTenPixelSteps)
{
    // A 1000-pixel window over 5000 pixels, the cursor keys' margin of a quarter.
    DisplayGeometry geometry = Geometry_Fitted(5000, 50 * SECOND);
    ASSERT_EQ(geometry.m_wave_width_max, 4994);
    int32_t scroll_x = 0;
    // Keeps scroll_x from call to call, as a window would, and rounds the target down to a whole
    // scroll step. The target is read only when the method returns true.
    const auto step_to = [&](uint32_t cursor) {
        geometry.m_cursor_pos_x = cursor;
        int32_t target;
        if (geometry.ScrollToCursor_Target(0.25, 1000, scroll_x, target))
            scroll_x = target / DISPLAY_SCROLL_RATE * DISPLAY_SCROLL_RATE;
    };
    for (uint32_t cursor = 0; cursor <= 756; ++cursor)
        step_to(cursor);
    EXPECT_EQ(scroll_x, 0);
    // The target is 757 + 3 + 250 - 1000 = 10, the first full step. At 756 it is 9, which rounds
    // down to 0.
    step_to(757);
    EXPECT_EQ(scroll_x, 10);
    EXPECT_EQ(757 + 3 - scroll_x, 750);
    for (uint32_t cursor = 758; cursor <= 766; ++cursor)
        step_to(cursor);
    EXPECT_EQ(scroll_x, 10);
    step_to(767);
    EXPECT_EQ(scroll_x, 20);

    // Back to the left: the cursor is kept 250 pixels from the left edge.
    for (uint32_t cursor = 767; cursor > 250; --cursor)
        step_to(cursor);
    EXPECT_EQ(scroll_x, 0);

    // The last column of the wave, with half a window of margin.
    geometry.m_cursor_pos_x = 4994;
    int32_t target = -1;
    EXPECT_TRUE(geometry.ScrollToCursor_Target(0.25, 1000, 0, target));
    EXPECT_EQ(target, 4994 + 3 + 250 - 1000);
    // Half a window left of column 10 would be a negative offset, so the target stops at 0.
    geometry.m_cursor_pos_x = 10;
    EXPECT_TRUE(geometry.ScrollToCursor_Target(0.5, 1000, 3000, target));
    EXPECT_EQ(target, 0);
}
