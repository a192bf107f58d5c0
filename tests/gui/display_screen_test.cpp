// The wave display as a user sees it: the pixels of the real window on the screen,
// read back from the X server after the frame has been shown and has painted,
// in every view mode, at fit zoom, zoomed in to the detailed view and zoomed in
// as far as it goes at the end of a long wave.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/utils.h>

#include "app/frame.h"
#include "files_test_support.h"
#include "gui_test_support.h"
#include "screen_read.h"
#include "menus/menu_view.h"
#include "sound/project.h"
#include "view/display.h"

namespace {

struct Rgb
{
    unsigned char r, g, b;
    bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb &o) const { return !(*this == o); }
};

std::ostream &operator<<(std::ostream &os, const Rgb &c)
{
    return os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

const Rgb BLACK{0, 0, 0};
const Rgb GREY{128, 128, 128};
const Rgb LIGHT_GREY{192, 192, 192};
const Rgb DARK_GREY{47, 47, 47};
const Rgb SLATE_BLUE{0, 127, 255};
// The red cursor, exclusive-or onto each of them.
const Rgb CURSOR_ON_DARK_GREY{208, 47, 47};
const Rgb CURSOR_ON_SLATE_BLUE{255, 127, 255};
const Rgb CURSOR_ON_LIGHT_GREY{63, 192, 192};
const Rgb CURSOR_ON_GREY{127, 128, 128};

// Row geometry of the display: rows 111 pixels apart, a 3-pixel frame above and
// below a 100-pixel drawing area that starts 3 pixels from the left.
constexpr int ROW_PITCH = 111;
constexpr int INDENT = 3;

class DisplayOnScreenTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Config_Reset();
        m_frame = Frame_CreateShown();
        m_display = m_frame->m_display;
    }
    void TearDown() override
    {
        Frame_Destroy(m_frame);
        Config_Reset();
    }

    // Opens files as File > Open does and waits for the display to show them.
    void Open(const std::vector<std::string> &paths)
    {
        m_frame->Files_Open(paths);
        Screen_Settle();
    }

    // The waves' area of the window, right of the scales and below the ruler (the
    // rows keep their geometry in it), as the screen shows it once settled.
    wxImage Screen_Settle()
    {
        const wxPoint corner(m_display->m_scale_width, m_display->m_ruler_height);
        return Screen_ReadSettled(m_display, wxRect(corner, m_display->GetClientSize() - wxSize(corner.x, corner.y)));
    }

    static Rgb Pixel(const wxImage &image, int x, int y)
    {
        return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
    }

    // Characters typed into the display, as from the keyboard.
    void Keys(int key_code, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            Key_Char(m_display, key_code);
    }

    // Selects row `ix` alone, as a click on it does.
    void Row_Select(int ix)
    {
        wxMouseEvent click(wxEVT_LEFT_DOWN);
        click.m_x = m_display->m_scale_width + 20;
        click.m_y = m_display->Row_GetTop(ix) + 50 - m_display->CalcUnscrolledPosition(wxPoint(0, 0)).y;
        m_display->GetEventHandler()->ProcessEvent(click);
    }

    // Every row in view has its frame (selected or not), a drawing area that is
    // not the frame's colour, and the red cursor across it at its column.
    void Rows_Check(const wxImage &image, int rows, int selected, const char *what)
    {
        const int cursor_x = int(m_display->m_cursor_pos_x) + INDENT - m_display->CalcUnscrolledPosition(wxPoint(0, 0)).x;
        for (int ix = 0; ix < rows; ++ix)
        {
            SCOPED_TRACE(std::string(what) + ", row " + std::to_string(ix));
            const int top = ix * ROW_PITCH;
            if (top + 106 > image.GetHeight())
                break;
            const Rgb frame = ix == selected ? SLATE_BLUE : DARK_GREY;
            const Rgb frame_cursor = ix == selected ? CURSOR_ON_SLATE_BLUE : CURSOR_ON_DARK_GREY;
            // The frame above and below the drawing area, and at its left.
            EXPECT_EQ(Pixel(image, image.GetWidth() / 2, top + 1), frame);
            EXPECT_EQ(Pixel(image, image.GetWidth() / 2, top + 104), frame);
            if (m_display->CalcUnscrolledPosition(wxPoint(0, 0)).x == 0)
            {
                EXPECT_EQ(Pixel(image, 1, top + 50), frame);
            }
            // The cursor crosses the frame above and below.
            if (cursor_x >= 0 && cursor_x < image.GetWidth())
            {
                EXPECT_EQ(Pixel(image, cursor_x, top + 1), frame_cursor);
                EXPECT_EQ(Pixel(image, cursor_x, top + 104), frame_cursor);
            }
            // Inside the drawing area no pixel shows the frame: no stripes, no
            // part of the row left unpainted.
            int frame_pixels = 0;
            const int scroll_x = m_display->CalcUnscrolledPosition(wxPoint(0, 0)).x;
            const int area_begin = std::max(0, INDENT - scroll_x);
            const int area_end = std::min(image.GetWidth(), INDENT + m_display->m_wave_width_max - scroll_x);
            for (int x = area_begin; x < area_end; ++x)
                for (const int y : {top + 3, top + 20, top + 52, top + 90, top + 102})
                    if (Pixel(image, x, y) == frame)
                        ++frame_pixels;
            EXPECT_EQ(frame_pixels, 0);
        }
    }

    Frame *m_frame = nullptr;
    Display *m_display = nullptr;
    TempDir m_dir;
};

} // namespace

// Three rows (a stereo file and a mono one), row 1 selected, in the three view
// modes at fit zoom, then zoomed in until a column holds two samples or fewer.
TEST_F(DisplayOnScreenTest, RowsFramesAndCursorInEveryModeAndZoomedIn)
{
    Open({Wav_Write(m_dir, "stereo.wav", 2, 16, 8000, 4000), Wav_Write(m_dir, "mono.wav", 1, 16, 8000, 4000)});
    ASSERT_EQ(m_frame->m_project.m_waves_num, 3u);
    Row_Select(1);
    Keys(WXK_RIGHT, 40);

    for (const int mode : {ID_VIEW__WAVE_SIMPLE, ID_VIEW__WAVE_MIPMAP, ID_VIEW__WAVE_FULL})
    {
        ASSERT_TRUE(m_frame->ProcessCommand(mode));
        const wxImage image = Screen_Settle();
        Rows_Check(image, 3, 1, ("fit, mode " + std::to_string(mode)).c_str());
        // Columns: light grey behind black bars.
        int light = 0;
        int black = 0;
        for (int x = INDENT; x < image.GetWidth() - INDENT; ++x)
        {
            light += Pixel(image, x, 4) == LIGHT_GREY || Pixel(image, x, 4) == CURSOR_ON_LIGHT_GREY;
            for (int y = 3; y < 103; ++y)
                black += Pixel(image, x, y) == BLACK;
        }
        EXPECT_GT(light, image.GetWidth() / 2);
        EXPECT_GT(black, 0);
    }

    // Zoomed in to the detailed view: grey behind lines, on every row.
    ASSERT_TRUE(m_frame->ProcessCommand(ID_VIEW__WAVE_MIPMAP));
    for (int i = 0; i < 30 && m_display->m_wave_width_max < 3 * 4000; ++i)
        Keys('+');
    ASSERT_GE(m_display->m_wave_width_max, 3 * 4000);
    const wxImage image = Screen_Settle();
    Rows_Check(image, 3, 1, "detailed");
    for (int ix = 0; ix < 3; ++ix)
    {
        int grey = 0;
        for (int x = INDENT; x < image.GetWidth() - INDENT; ++x)
            grey += Pixel(image, x, ix * ROW_PITCH + 4) == GREY || Pixel(image, x, ix * ROW_PITCH + 4) == CURSOR_ON_GREY;
        EXPECT_GT(grey, image.GetWidth() / 2) << "row " << ix;
    }
}

// Zoomed in past the end of a shorter wave, its row shows an empty drawing area,
// as the column view does, not a block of the frame's colour.
TEST_F(DisplayOnScreenTest, DetailedRowPastTheEndOfAShorterWave)
{
    Open({Wav_Write(m_dir, "long.wav", 1, 16, 8000, 8000), Wav_Write(m_dir, "short.wav", 1, 16, 8000, 100)});
    for (int i = 0; i < 30 && m_display->m_wave_width_max < 3 * 8000; ++i)
        Keys('+');
    Keys(WXK_END);
    const wxImage image = Screen_Settle();
    Rows_Check(image, 2, -1, "past the end of row 1");
    EXPECT_EQ(Pixel(image, image.GetWidth() / 2, ROW_PITCH + 50), GREY);
}

// A long wave zoomed in as far as it goes, at its end: the rows are drawn to the
// end of the wave, which ends at the end of the scrollable width.
TEST_F(DisplayOnScreenTest, DeepZoomAtTheEndOfALongWave)
{
    Open({Wav_Write(m_dir, "long.wav", 2, 16, 44100, 44100 * 20)});
    for (int i = 0; i < 40 && m_display->m_time_per_pixel > 429; ++i)
        Keys('+');
    ASSERT_EQ(m_display->m_time_per_pixel, 429u);
    Keys(WXK_END);
    const wxImage image = Screen_Settle();
    ASSERT_GT(m_display->CalcUnscrolledPosition(wxPoint(0, 0)).x, 1000000);
    Rows_Check(image, 2, -1, "deep zoom at the end");
    for (int ix = 0; ix < 2; ++ix)
    {
        // The detailed background reaches the end of the drawing area.
        const int x = image.GetWidth() - INDENT - 2;
        EXPECT_NE(Pixel(image, x, ix * ROW_PITCH + 4), DARK_GREY) << "row " << ix;
    }
}
