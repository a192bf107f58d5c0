// The wave display painted into a bitmap and driven by clicks and keys.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/config.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/listctrl.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/region.h>
#include <wx/statusbr.h>

#include "app/frame.h"
#include "app/status_bar.h"
#include "gui_test_support.h"
#include "menus/menu_file.h"
#include "menus/menu_view.h"
#include "sound/project.h"
#include "view/display.h"
#include "view/display_status.h"

namespace {

constexpr int64_t SECOND = int64_t(1) << 32;

struct Rgb
{
    unsigned char r, g, b;
    bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb &o) const { return !(*this == o); }
    Rgb Xor(const Rgb &o) const
    {
        return {static_cast<unsigned char>(r ^ o.r), static_cast<unsigned char>(g ^ o.g),
                static_cast<unsigned char>(b ^ o.b)};
    }
};

std::ostream &operator<<(std::ostream &os, const Rgb &c)
{
    return os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

const Rgb BLACK{0, 0, 0};
const Rgb WHITE{255, 255, 255};
const Rgb RED{255, 0, 0};
const Rgb GREY{128, 128, 128};
const Rgb LIGHT_GREY{192, 192, 192};
const Rgb DARK_GREY{47, 47, 47};
const Rgb SLATE_BLUE{0, 127, 255};

// A canonical 16-bit stereo WAVE file at 48 kHz: left at +half scale, right at -half scale.
std::vector<uint8_t> Wav_StereoHalfScale(uint32_t frames)
{
    std::vector<uint8_t> bytes;
    const auto add = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    const auto text = [&](const char *fourcc) { bytes.insert(bytes.end(), fourcc, fourcc + 4); };
    text("RIFF");
    add(36 + frames * 4, 4);
    text("WAVE");
    text("fmt ");
    add(16, 4);
    add(1, 2);
    add(2, 2);
    add(48000, 4);
    add(48000 * 4, 4);
    add(4, 2);
    add(16, 2);
    text("data");
    add(frames * 4, 4);
    for (uint32_t i = 0; i < frames; ++i)
    {
        add(0x4000, 2);
        add(static_cast<uint16_t>(-0x4000), 2);
    }
    return bytes;
}

class DisplayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "display test");
        // The display writes into the status fields it is given: this frame's bar.
        m_status_bar = new StatusBar(m_frame);
        m_frame->SetStatusBar(m_status_bar);
        m_display = new Display(m_frame, m_project);
        m_display->Status_Use(m_status_bar);
        m_frame->Show();
        // The waves' area right of the scales is 1000 pixels wide.
        ClientWidth_Set(m_display->m_scale_width + 1000);
    }

    void TearDown() override
    {
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
        for (uint32_t i = 0; i < m_project.m_waves_num; ++i)
            while (m_project.m_waves[i]->m_references_count > 0)
                m_project.m_waves[i]->Reference_Release();
    }

    // Sizes the frame so that the display's client area is `width` wide.
    void ClientWidth_Set(int width)
    {
        m_frame->SetClientSize(width, 600);
        for (int i = 0; i < 3 && m_display->GetClientSize().x != width; ++i)
        {
            const wxSize size = m_frame->GetClientSize();
            m_frame->SetClientSize(size.x + width - m_display->GetClientSize().x, size.y);
            wxTheApp->ProcessIdle();
        }
        ASSERT_EQ(m_display->GetClientSize().x, width);
    }

    Wave &Wave_Add(const std::vector<int32_t> &samples, uint32_t rate)
    {
        auto wave = std::make_unique<Wave>();
        EXPECT_TRUE(wave->Data_Allocate(samples.size()));
        for (size_t i = 0; i < samples.size(); ++i)
            wave->m_data[i] = samples[i];
        wave->m_sample_rate = rate;
        wave->m_project_ix = static_cast<int32_t>(m_project.m_waves_num);
        Wave &added = *wave;
        m_project.m_waves[m_project.m_waves_num++] = std::move(wave);
        return added;
    }

    // Paints the whole client area, or `damage` only over a background of the
    // window's colour, and reads the pixels back.
    // The waves' area only, right of the scales and below the ruler: its
    // coordinates are those the rows are laid out in.
    wxImage Render(const wxRegion &damage = wxRegion())
    {
        const wxSize size = m_display->GetClientSize();
        wxBitmap bitmap(size);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(m_display->GetBackgroundColour()));
            dc.Clear();
            m_display->DoPrepareDC(dc);
            // The damage is given in the area's coordinates too.
            wxRegion moved(damage);
            if (!moved.IsEmpty())
                moved.Offset(m_display->m_scale_width, m_display->m_ruler_height);
            m_display->Paint(dc, damage.IsEmpty() ? wxRegion(0, 0, size.x, size.y) : moved);
        }
        return bitmap.ConvertToImage().GetSubImage(Area_Rect());
    }

    wxRect Area_Rect() const
    {
        const wxSize size = m_display->GetClientSize();
        return wxRect(m_display->m_scale_width, m_display->m_ruler_height, size.x - m_display->m_scale_width,
                      size.y - m_display->m_ruler_height);
    }

    static Rgb Pixel(const wxImage &image, int x, int y)
    {
        return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
    }

    // A wave as the project leaves it when its allocation failed: no sample array.
    Wave &Wave_AddUnallocated(uint32_t rate)
    {
        auto wave = std::make_unique<Wave>();
        wave->m_sample_rate = rate;
        wave->m_project_ix = static_cast<int32_t>(m_project.m_waves_num);
        Wave &added = *wave;
        m_project.m_waves[m_project.m_waves_num++] = std::move(wave);
        return added;
    }

    // Samples that give every column of four samples (five counted inclusively)
    // the same minimum -2^30, maximum 2^29 and average.
    Wave &Wave_AddSquare(uint64_t samples_num)
    {
        std::vector<int32_t> samples(samples_num);
        for (size_t k = 0; k < samples.size(); ++k)
            samples[k] = k % 4 == 0 ? -(1 << 30) : (1 << 29);
        return Wave_Add(samples, 48000);
    }

    // The scale at which column c starts on sample c × `samples` of 48 kHz (and,
    // since the last sample counts too, ends on the first sample of column c + 1).
    void Scale_SetSamplesPerColumn(int64_t samples)
    {
        m_display->m_time_per_pixel = static_cast<uint64_t>((samples * SECOND + 47999) / 48000);
        m_display->Layout_Update();
    }

    void Key_Press(int key_code)
    {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = key_code;
        event.SetEventObject(m_display);
        m_display->GetEventHandler()->ProcessEvent(event);
    }

    void Click(int x, int y, bool ctrl = false)
    {
        wxMouseEvent event(wxEVT_LEFT_DOWN);
        event.m_x = x + m_display->m_scale_width;
        event.m_y = y + m_display->m_ruler_height;
        event.m_controlDown = ctrl;
        event.SetEventObject(m_display);
        m_display->GetEventHandler()->ProcessEvent(event);
    }

    // Over column `x` of the waves' area.
    void Move(int x, int y)
    {
        wxMouseEvent event(wxEVT_MOTION);
        event.m_x = x + m_display->Column_X0();
        event.m_y = y + m_display->m_ruler_height;
        event.SetEventObject(m_display);
        m_display->GetEventHandler()->ProcessEvent(event);
    }

    int ScrollX() const { return m_display->CalcUnscrolledPosition(wxPoint(0, 0)).x; }
    wxString Status(int field) const { return m_status_bar->GetStatusText(field); }

    Project m_project;
    wxFrame *m_frame = nullptr;
    StatusBar *m_status_bar = nullptr;
    Display *m_display = nullptr;
};

} // namespace


TEST_F(DisplayTest, RowFrameInTheSelectedAndTheUnselectedColour)
{
    Wave_AddSquare(48000);
    Wave_AddSquare(48000);
    m_display->Wave_Select(1);
    Scale_SetSamplesPerColumn(4);
    m_display->m_cursor_pos_x = 500;
    const wxImage image = Render();

    // Row 0 at 0 … 105, gap 106 … 110, row 1 from 111; the drawing areas start 3 pixels in.
    const struct
    {
        int x, y;
        Rgb colour;
    } cases[] = {
        {0, 0, DARK_GREY},        {2, 50, DARK_GREY},       {50, 2, DARK_GREY},   {50, 103, DARK_GREY},
        {50, 3, LIGHT_GREY},      {3, 20, LIGHT_GREY},      {50, 106, GREY},      {50, 110, GREY},
        {0, 111, SLATE_BLUE},     {2, 161, SLATE_BLUE},     {50, 113, SLATE_BLUE}, {50, 114, LIGHT_GREY},
        {50, 216, SLATE_BLUE},    {50, 217, GREY},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Pixel(image, c.x, c.y), c.colour) << "at " << c.x << ", " << c.y;
}

TEST_F(DisplayTest, ColumnBarAveragePointAndMiddleLinePoint)
{
    Wave_AddSquare(48000);
    Scale_SetSamplesPerColumn(4);
    m_display->m_cursor_pos_x = 900;
    const int32_t mid = 3 + 50 - 1;
    const int32_t y_max = m_display->Level_ToY(1 << 29);
    const int32_t y_min = m_display->Level_ToY(-(1 << 30));
    ASSERT_EQ(y_max, 12);
    ASSERT_EQ(y_min, -25);

    const WaveViewMode modes[] = {WAVE_VIEW_MODE__MIPMAP, WAVE_VIEW_MODE__FULL};
    for (WaveViewMode mode : modes)
    {
        SCOPED_TRACE(testing::Message() << "view mode " << mode);
        m_display->m_wave_view_mode = mode;
        const wxImage image = Render();
        // Five samples under the first column: two of -2^30, three of 2^29.
        const int32_t avg = static_cast<int32_t>((3 * (int64_t(1) << 29) - (int64_t(1) << 31)) / 5);
        const int32_t y_avg = m_display->Level_ToY(avg);
        for (int x : {3, 4, 100, 700})
        {
            SCOPED_TRACE(testing::Message() << "column at x = " << x);
            EXPECT_EQ(Pixel(image, x, mid - y_max - 1), LIGHT_GREY);
            EXPECT_EQ(Pixel(image, x, mid - y_max), BLACK);
            EXPECT_EQ(Pixel(image, x, mid - y_min), BLACK);
            EXPECT_EQ(Pixel(image, x, mid - y_min + 1), LIGHT_GREY);
            EXPECT_EQ(Pixel(image, x, mid), WHITE);
            EXPECT_EQ(Pixel(image, x, mid - y_avg), GREY);
            int black = 0;
            for (int y = mid - y_max; y <= mid - y_min; ++y)
                black += Pixel(image, x, y) == BLACK;
            EXPECT_EQ(black, y_max - y_min + 1 - 2) << "the bar, less its average and middle points";
        }
    }
    // The simple mode draws one sample per column as a bar from the middle line.
    m_display->m_wave_view_mode = WAVE_VIEW_MODE__SIMPLE;
    const wxImage image = Render();
    EXPECT_EQ(Pixel(image, 3, mid - y_min), BLACK);    // column 0 starts on a -2^30
    EXPECT_EQ(Pixel(image, 3, mid - y_max), LIGHT_GREY);
    EXPECT_EQ(Pixel(image, 3, mid), WHITE);
}

TEST_F(DisplayTest, ColumnsEndWhereTheWaveEnds)
{
    Wave_AddSquare(48000);
    Wave_AddSquare(400); // a hundred columns of four samples
    Scale_SetSamplesPerColumn(4);
    const wxImage image = Render();
    const int32_t mid = 111 + 3 + 49;
    EXPECT_EQ(Pixel(image, 3 + 99, mid), WHITE);
    EXPECT_EQ(Pixel(image, 3 + 100, mid), LIGHT_GREY);
    EXPECT_EQ(Pixel(image, 3 + 500, mid), LIGHT_GREY);
}

TEST_F(DisplayTest, DetailedViewAtTwoSamplesPerColumnAndColumnsAtTwoAndAHalf)
{
    Wave_AddSquare(48000);
    const int64_t sample_time = SECOND / 48000;
    const int32_t mid = 3 + 49;

    // 2.5 samples per column: columns on light grey, middle-line points.
    m_display->m_time_per_pixel = static_cast<uint64_t>(sample_time * 5 / 2);
    m_display->Layout_Update();
    wxImage image = Render();
    EXPECT_EQ(Pixel(image, 50, 5), LIGHT_GREY);
    EXPECT_EQ(Pixel(image, 50, mid), WHITE);

    // Exactly two samples per column: samples joined by lines on grey bands, no dots.
    m_display->m_time_per_pixel = static_cast<uint64_t>(sample_time * 2);
    m_display->Layout_Update();
    m_display->m_cursor_pos_x = 990;
    image = Render();
    for (int x : {3, 50, 51, 700})
    {
        SCOPED_TRACE(testing::Message() << "x = " << x);
        EXPECT_EQ(Pixel(image, x, 5), GREY);
        EXPECT_EQ(Pixel(image, x, 100), GREY);
        EXPECT_NE(Pixel(image, x, mid), WHITE);
    }
    // Samples 4k are at -2^30: 2k columns in, the line reaches 25 below the middle.
    int black = 0;
    for (int y = 3; y < 103; ++y)
        black += Pixel(image, 3 + 100, y) == BLACK;
    EXPECT_GT(black, 0);
    bool any_white = false;
    for (int x = 3; x < 997 && !any_white; ++x)
        for (int y = 3; y < 103 && !any_white; ++y)
            any_white = Pixel(image, x, y) == WHITE;
    EXPECT_FALSE(any_white) << "dots are drawn only when a column is at most one sample long";
}

TEST_F(DisplayTest, DetailedViewDotsOnEachSample)
{
    // Four columns per sample: a white dot on each sample, black lines between.
    std::vector<int32_t> samples(1000);
    for (size_t k = 0; k < samples.size(); ++k)
        samples[k] = (k % 2 ? 1 : -1) * (int32_t(1) << 30);
    Wave_Add(samples, 48000);
    const int64_t sample_time = SECOND / 48000;
    m_display->m_time_per_pixel = static_cast<uint64_t>(sample_time / 4);
    m_display->Layout_Update();
    m_display->m_cursor_pos_x = 900;
    const wxImage image = Render();
    const int32_t mid = 3 + 49;
    for (int i = 0; i < 200; ++i)
    {
        int64_t moment;
        m_project.m_waves[0]->SampleIx_ToMoment(static_cast<uint64_t>(i), moment);
        const int x = static_cast<int>(moment / static_cast<int64_t>(m_display->m_time_per_pixel)) + 3;
        const int y = mid - m_display->Level_ToY(samples[i]);
        EXPECT_EQ(Pixel(image, x, y), WHITE) << "sample " << i;
    }
    EXPECT_EQ(Pixel(image, 5, 5), GREY);
}

TEST_F(DisplayTest, EmptyWavesAreDrawnEmptyAtEveryScale)
{
    Wave_AddUnallocated(48000);              // the allocation failed
    Wave_Add({}, 48000);                     // no samples
    Wave_Add(std::vector<int32_t>(4800, 1 << 30), 0); // no sample rate
    Wave &released = Wave_Add(std::vector<int32_t>(4800, 1 << 30), 48000);
    released.Reference_Release();            // samples freed, count left behind
    ASSERT_FALSE(released.m_data);

    // Nothing to fit: the scale and the drawing area stay usable.
    m_display->Zoom_Fit();
    m_display->Layout_Update();
    EXPECT_EQ(m_display->Moment_GetLongest(), 0);
    EXPECT_GT(m_display->m_time_per_pixel, 0u);
    EXPECT_GT(m_display->m_wave_width_max, 0);

    Wave_AddSquare(4800);
    const int64_t sample_time = SECOND / 48000;
    for (int64_t column : {sample_time * 8, sample_time / 4})
    {
        SCOPED_TRACE(testing::Message() << column << " moments per column");
        m_display->m_time_per_pixel = static_cast<uint64_t>(column);
        m_display->Layout_Update();
        m_display->m_cursor_pos_x = 200;
        const wxImage image = Render();
        for (int row = 0; row < 4; ++row)
        {
            const int32_t mid = row * 111 + 3 + 49;
            for (int x : {4, 50, 90})
                EXPECT_EQ(Pixel(image, x, mid), LIGHT_GREY) << "row " << row << ", x " << x;
        }
        // The wave with samples is drawn at both scales.
        EXPECT_NE(Pixel(image, 50, 4 * 111 + 3 + 49), LIGHT_GREY);
        Move(50, 50);
        EXPECT_EQ(Status(1).substr(0, 1), "*") << "no sample is inside a wave without samples";
        Move(50, 4 * 111 + 50);
        EXPECT_EQ(Status(1).substr(0, 1), " ");
    }
}

TEST_F(DisplayTest, CursorIsExclusiveOrRedOnceInEveryRow)
{
    Wave_AddSquare(48000);
    Wave_AddSquare(48000);
    Wave_AddSquare(48000);
    m_display->Wave_Select(1);
    Scale_SetSamplesPerColumn(4);
    m_display->m_cursor_pos_x = 10;
    const int cx = 13;

    // The whole window, then two damaged strips with the cursor in only one, then
    // a strip away from it.
    const wxRegion whole(0, 0, 1000, 400);
    wxRegion strips(0, 0, 20, 400);
    strips.Union(wxRect(40, 0, 30, 400));
    const wxRegion away(100, 0, 50, 400);
    for (const wxRegion *damage : std::vector<const wxRegion *>{&whole, &strips})
    {
        const wxImage image = Render(*damage);
        for (int y = 0; y < 400; ++y)
        {
            const int32_t ix = m_display->WaveIx_FromY(m_display->m_ruler_height + y);
            const bool in_row = ix >= 0 && ix < 3;
            const Rgb beside = Pixel(image, cx - 1, y);
            EXPECT_EQ(Pixel(image, cx, y), in_row ? beside.Xor(RED) : beside) << "y = " << y;
        }
        EXPECT_EQ(Pixel(image, cx, 50), RED); // black bar under the cursor
        EXPECT_EQ(Pixel(image, cx, 1), (Rgb{208, 47, 47}));
        EXPECT_EQ(Pixel(image, cx, 112), (Rgb{255, 127, 255}));
        EXPECT_EQ(Pixel(image, cx, 5), (Rgb{63, 192, 192}));
        EXPECT_EQ(Pixel(image, cx, 108), GREY); // the gap keeps the window's colour
    }
    const wxImage image = Render(away);
    EXPECT_EQ(Pixel(image, cx, 50), GREY) << "nothing drawn outside the damage";
    EXPECT_EQ(Pixel(image, 120, 1), DARK_GREY);
}

TEST_F(DisplayTest, ClicksSelectWavesAndPlaceTheCursor)
{
    for (int i = 0; i < 3; ++i)
        Wave_AddSquare(48000);
    Scale_SetSamplesPerColumn(4);
    const auto selection = [&] {
        return std::vector<bool>{m_display->Wave_IsSelected(0), m_display->Wave_IsSelected(1),
                                 m_display->Wave_IsSelected(2)};
    };

    Click(203, 150);
    EXPECT_EQ(m_display->m_cursor_pos_x, 200u);
    EXPECT_EQ(selection(), (std::vector<bool>{false, true, false}));
    Click(10, 20, true);
    EXPECT_EQ(selection(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(m_display->m_cursor_pos_x, 7u);
    Click(10, 250, true);
    EXPECT_EQ(selection(), (std::vector<bool>{true, true, true}));
    // Ctrl-click on a selected wave deselects only it.
    Click(10, 120, true);
    EXPECT_EQ(selection(), (std::vector<bool>{true, false, true}));
    // Ctrl-click in a gap changes nothing.
    Click(10, 108, true);
    EXPECT_EQ(selection(), (std::vector<bool>{true, false, true}));
    // A plain click on the gap between two rows deselects all waves.
    Click(1, 108);
    EXPECT_EQ(selection(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(m_display->m_cursor_pos_x, 0u) << "left of the drawing area is column 0";
    Click(500, 50);
    EXPECT_EQ(selection(), (std::vector<bool>{true, false, false}));
    // Below the last row.
    Click(500, 380);
    EXPECT_EQ(selection(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(m_display->m_cursor_pos_x, 497u);
}

TEST_F(DisplayTest, CursorKeysScrollInTenPixelSteps)
{
    // 50 seconds at 100 columns a second: 5000 pixels behind a 1000-pixel window.
    Wave_Add(std::vector<int32_t>(50000, 0), 1000);
    m_display->m_time_per_pixel = uint64_t(SECOND / 100);
    m_display->Layout_Update();
    // The scroll bar that now appears may take some width. The waves' area right
    // of the scales is 1000 pixels wide, and 5000 behind it.
    ClientWidth_Set(m_display->m_scale_width + 1000);
    ASSERT_EQ(m_display->m_virtual_width - m_display->m_scale_width, 5000);
    ASSERT_EQ(ScrollX(), 0);

    for (int i = 0; i < 756; ++i)
        Key_Press(WXK_RIGHT);
    EXPECT_EQ(m_display->m_cursor_pos_x, 756u);
    EXPECT_EQ(ScrollX(), 0);
    Key_Press(WXK_RIGHT);
    EXPECT_EQ(m_display->m_cursor_pos_x, 757u);
    EXPECT_EQ(ScrollX(), 10);
    for (int i = 0; i < 10; ++i)
        Key_Press(WXK_RIGHT);
    EXPECT_EQ(ScrollX(), 20);
    Key_Press(WXK_LEFT);
    EXPECT_EQ(m_display->m_cursor_pos_x, 766u);
    EXPECT_EQ(ScrollX(), 20);

    Key_Press(WXK_END);
    EXPECT_EQ(m_display->m_cursor_pos_x, 4994u);
    EXPECT_EQ(ScrollX(), 4000) << "as far as the scroll range goes";
    Key_Press(WXK_RIGHT);
    EXPECT_EQ(m_display->m_cursor_pos_x, 4994u);
    Key_Press(WXK_HOME);
    EXPECT_EQ(m_display->m_cursor_pos_x, 0u);
    EXPECT_EQ(ScrollX(), 0);
    Key_Press(WXK_LEFT);
    EXPECT_EQ(m_display->m_cursor_pos_x, 0u);
}

TEST_F(DisplayTest, ZoomKeys)
{
    Wave_Add(std::vector<int32_t>(50000, 0), 1000);
    // The waves' area right of the scales 1000 pixels wide.
    ClientWidth_Set(m_display->m_scale_width + 1000);
    m_display->Zoom_Fit();
    m_display->Layout_Update();
    const uint64_t fit = m_display->m_time_per_pixel;
    EXPECT_EQ(fit, uint64_t(50 * SECOND / 1000));
    m_display->m_cursor_pos_x = 600;
    const int64_t moment = m_display->Cursor_GetMoment();

    const struct
    {
        int key;
        bool in;
    } steps[] = {
        {'+', true}, {'=', true}, {WXK_NUMPAD_ADD, true}, {'-', false}, {WXK_NUMPAD_SUBTRACT, false},
    };
    uint64_t expected = fit;
    for (const auto &step : steps)
    {
        SCOPED_TRACE(testing::Message() << "key " << step.key);
        Key_Press(step.key);
        expected = step.in ? expected / 2 : expected * 2;
        EXPECT_EQ(m_display->m_time_per_pixel, expected);
        const int64_t column = static_cast<int64_t>(m_display->m_time_per_pixel);
        EXPECT_NEAR(static_cast<double>(m_display->Cursor_GetMoment()), static_cast<double>(moment),
                    static_cast<double>(column));
        // The cursor is centred as far as the 10-pixel scroll unit allows.
        const int on_screen = static_cast<int>(m_display->m_cursor_pos_x) + 3 - ScrollX();
        EXPECT_GE(on_screen, 500);
        EXPECT_LT(on_screen, 510);
    }
    // Other keys go on to the next handler.
    wxKeyEvent other(wxEVT_CHAR);
    other.m_keyCode = 'a';
    m_display->m_input.OnChar(other);
    EXPECT_TRUE(other.GetSkipped());
}

TEST_F(DisplayTest, ZoomingOutAllTheWayAndFittingATinyWindowKeepTheDisplayUsable)
{
    Wave_AddSquare(48000);
    m_display->Zoom_Fit();
    m_display->Layout_Update();
    for (int i = 0; i < 80; ++i)
        Key_Press('-');
    EXPECT_EQ(m_display->m_time_per_pixel, DISPLAY_TIME_PER_PIXEL_MAX);
    EXPECT_GT(m_display->m_wave_width_max, 0);
    Key_Press(WXK_END);
    Move(900, 50);
    Render();
    for (int i = 0; i < 80; ++i)
        Key_Press('+');
    EXPECT_EQ(m_display->m_time_per_pixel, DISPLAY_TIME_PER_PIXEL_MIN);
    Key_Press(WXK_END);
    Render();

    ClientWidth_Set(0 + 40);
    m_display->Zoom_Fit();
    m_display->Layout_Update();
    // The waves' area right of the scales keeps its 100 pixels.
    EXPECT_EQ(m_display->m_virtual_width - m_display->m_scale_width, 100);
    EXPECT_EQ(m_display->m_time_per_pixel, uint64_t(SECOND / 100));
}

TEST_F(DisplayTest, StatusBarShowsTimeAndSampleUnderThePointer)
{
    // 1/128 second per column: a 1000-pixel window spans 375000 samples of 48 kHz.
    Wave_Add(std::vector<int32_t>(100000, 0), 48000);
    Wave_Add(std::vector<int32_t>(72000, 0), 48000);
    m_display->m_time_per_pixel = uint64_t(1) << 25;
    m_display->Layout_Update();

    Move(192, 50);
    EXPECT_EQ(Status(0), "00:00:01.500");
    EXPECT_EQ(Status(1), " 072,000");
    Move(192, 161);
    EXPECT_EQ(Status(1), "*072,000");
    Move(192, 108);
    EXPECT_EQ(Status(0), "00:00:01.500");
    EXPECT_EQ(Status(1), "----");

    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    m_display->GetEventHandler()->ProcessEvent(leave);
    EXPECT_EQ(Status(0), "----");
    EXPECT_EQ(Status(1), "----");
}

TEST_F(DisplayTest, StatusBarWithoutWaves)
{
    Move(100, 50);
    EXPECT_EQ(Status(0), "----");
    EXPECT_EQ(Status(1), "----");
}

TEST_F(DisplayTest, ViewModeIsPersisted)
{
    wxConfigBase *config = wxConfigBase::Get();
    ASSERT_NE(config, nullptr);
    config->DeleteEntry("/Display/wave_view");
    m_display->Config_Load();
    EXPECT_EQ(m_display->m_wave_view_mode, WAVE_VIEW_MODE__MIPMAP);
    m_display->m_wave_view_mode = WAVE_VIEW_MODE__FULL;
    m_display->Config_Save();
    EXPECT_EQ(config->ReadLong("/Display/wave_view", 0), 3);
    m_display->m_wave_view_mode = WAVE_VIEW_MODE__SIMPLE;
    m_display->Config_Load();
    EXPECT_EQ(m_display->m_wave_view_mode, WAVE_VIEW_MODE__FULL);
    config->DeleteEntry("/Display/wave_view");
}

TEST_F(DisplayTest, StereoWaveFileOpenedShowsBothWaves)
{
    TempDir dir;
    const std::vector<uint8_t> bytes = Wav_StereoHalfScale(4800);
    const std::string path =
        dir.File_Write("stereo.wav", bytes.size(), [&bytes](size_t i) { return bytes[i]; });
    ASSERT_TRUE(m_project.File_Open(path));
    ASSERT_EQ(m_project.m_waves_num, 2u);

    m_display->Zoom_Fit();
    m_display->Layout_Update();
    EXPECT_EQ(m_display->m_time_per_pixel, uint64_t(m_display->Moment_GetLongest() / 1000));
    m_display->m_cursor_pos_x = 900;
    const wxImage image = Render();
    for (int x : {3, 500, 996})
    {
        SCOPED_TRACE(testing::Message() << "x = " << x);
        // Constant waves: the bar, the average and the extremes are one point.
        EXPECT_EQ(Pixel(image, x, 52 - 25), GREY);
        EXPECT_EQ(Pixel(image, x, 52), WHITE);
        EXPECT_EQ(Pixel(image, x, 111 + 52 + 25), GREY);
        EXPECT_EQ(Pixel(image, x, 111 + 52), WHITE);
    }
    // Column 500 of 1000 falls just short of 0.05 s: the fitted scale is truncated.
    Move(500, 161);
    EXPECT_EQ(Status(0), "00:00:00.049");
    EXPECT_EQ(Status(1), " 2,399");
}

// As a new user: open a stereo WAVE file, see both waves, zoom, move the cursor,
// read the time and the sample in the status bar, switch the view mode.
TEST(DisplayInFrame, OpenAStereoFileZoomMoveTheCursorAndSwitchTheMode)
{
    Config_Reset();
    Frame *frame = Frame_CreateShown();
    Display *display = frame->m_display;
    EXPECT_EQ(display->m_wave_view_mode, WAVE_VIEW_MODE__MIPMAP);

    TempDir dir;
    const std::vector<uint8_t> bytes = Wav_StereoHalfScale(48000);
    dir.File_Write("stereo.wav", bytes.size(), [&bytes](size_t i) { return bytes[i]; });
    {
        DialogResponder responder;
        responder.Expect(Chooser_Pick(dir.Path(), "stereo.wav"));
        EXPECT_TRUE(frame->ProcessCommand(ID_FILE__OPEN_ADD));
    }
    ASSERT_EQ(frame->m_project.m_waves_num, 2u);
    // Below the ruler and right of the scales.
    EXPECT_EQ(display->m_virtual_height, display->m_ruler_height + 2 * 111 - 5);
    const int client_width = display->GetClientSize().x;
    const uint64_t fit = display->m_time_per_pixel;
    EXPECT_EQ(fit, uint64_t(display->Moment_GetLongest() / std::max(client_width - display->m_scale_width, 100)));

    // Characters that reach the frame go to the display.
    const auto key = [frame](int code) {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = code;
        frame->GetEventHandler()->ProcessEvent(event);
    };
    key('+');
    EXPECT_EQ(display->m_time_per_pixel, fit / 2);
    key('-');
    EXPECT_EQ(display->m_time_per_pixel, fit / 2 * 2);
    key(WXK_END);
    EXPECT_EQ(display->m_cursor_pos_x, uint32_t(display->m_wave_width_max));
    key(WXK_LEFT);
    EXPECT_EQ(display->m_cursor_pos_x, uint32_t(display->m_wave_width_max - 1));
    key(WXK_HOME);
    key(WXK_RIGHT);
    EXPECT_EQ(display->m_cursor_pos_x, 1u);

    // Half way across the window, over the right channel.
    wxMouseEvent motion(wxEVT_MOTION);
    motion.m_x = client_width / 2;
    motion.m_y = display->m_ruler_height + 161;
    display->GetEventHandler()->ProcessEvent(motion);
    const int64_t moment = int64_t(client_width / 2 - display->Column_X0()) * int64_t(display->m_time_per_pixel);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), wxString(Status_TimeText(moment)));
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), " " + Number_FormatGrouped(uint64_t((moment * 48000) >> 32), 5));

    EXPECT_TRUE(frame->ProcessCommand(ID_VIEW__WAVE_FULL));
    EXPECT_EQ(display->m_wave_view_mode, WAVE_VIEW_MODE__FULL);
    EXPECT_TRUE(frame->ProcessCommand(ID_VIEW__WAVE_SIMPLE));
    EXPECT_EQ(display->m_wave_view_mode, WAVE_VIEW_MODE__SIMPLE);

    if (const char *shot = getenv("KELVORAN_DISPLAY_SHOT"))
    {
        wxClientDC client(frame);
        const wxSize size = frame->GetClientSize();
        wxBitmap bitmap(size);
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, size.x, size.y, &client, 0, 0);
        memory.SelectObject(wxNullBitmap);
        bitmap.SaveFile(shot, wxBITMAP_TYPE_PNG);
    }

    Frame_Destroy(frame);
    EXPECT_EQ(wxConfigBase::Get()->ReadLong("/Display/wave_view", 0), WAVE_VIEW_MODE__SIMPLE);
    Config_Reset();
}
