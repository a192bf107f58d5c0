// Moving around the waves: the wheel in time, at the pointer and over the rows,
// the view keys from every pane, Zoom to fit and to a range, and the time ruler
// and amplitude scales.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/textctrl.h>
#include <wx/config.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "app/file_tree_ctrl.h"
#include "app/frame.h"
#include "app/message_log.h"
#include "app/window_files.h"
#include "files_test_support.h"
#include "gui_test_support.h"
#include "menus/menu_view.h"
#include "screen_read.h"
#include "sound/project.h"
#include "view/display.h"
#include "view/display_ruler.h"
#include "view/display_status.h"

namespace {

constexpr uint64_t SECOND = uint64_t(1) << 32;
constexpr uint32_t RATE = 8000;

class NavigationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Config_Reset();
        m_frame = Frame_CreateShown();
        m_display = m_frame->m_display;
        // Four rows of ten seconds: more rows than the window shows.
        std::vector<std::string> paths;
        for (int i = 0; i < 4; ++i)
            paths.push_back(Wav_Write(m_dir, "wave" + std::to_string(i) + ".wav", 1, 16, RATE, RATE * 10));
        m_frame->Files_Open(paths);
        Events_Flush();
        ASSERT_EQ(m_frame->m_project.m_waves_num, 4u);
    }
    void TearDown() override
    {
        Frame_Destroy(m_frame);
        Config_Reset();
    }

    void Wheel(int x, int rotation, bool ctrl = false, bool shift = false)
    {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.m_x = x;
        event.m_y = m_display->m_ruler_height + 50;
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        event.m_controlDown = ctrl;
        event.m_shiftDown = shift;
        event.SetEventObject(m_display);
        m_display->GetEventHandler()->ProcessEvent(event);
    }

    int ScrollX() const { return m_display->CalcUnscrolledPosition(wxPoint(0, 0)).x; }
    int ScrollY() const { return m_display->CalcUnscrolledPosition(wxPoint(0, 0)).y; }
    int ClientWidth() const { return m_display->GetClientSize().x; }
    // The moment at the left edge of the column under client x.
    int64_t Moment_Under(int x) const
    {
        return Moment_AtColumn(uint64_t(m_display->Column_FromX(ScrollX() + x)), m_display->m_time_per_pixel);
    }
    int64_t Column_Under(int x) const { return m_display->Column_FromX(ScrollX() + x); }

    void Key_Type(wxWindow *window, int key) { ::Key_Type(m_frame, window, key); }

    wxImage Screen_Settle() { return Screen_ReadSettled(m_display); }

    Frame *m_frame = nullptr;
    Display *m_display = nullptr;
    TempDir m_dir;
};

struct Rgb
{
    unsigned char r, g, b;
    bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream &operator<<(std::ostream &os, const Rgb &c)
{
    return os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

Rgb Pixel(const wxImage &image, int x, int y)
{
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

} // namespace

TEST_F(NavigationTest, WheelScrollsInTimeByATenthOfTheWavesWidth)
{
    for (int i = 0; i < 4; ++i)
        m_display->Key_Handle('+');
    m_display->Key_Handle(WXK_HOME);
    ASSERT_EQ(ScrollX(), 0);
    const int step = (ClientWidth() - m_display->m_scale_width) / DISPLAY_WHEEL__STEPS_PER_WIDTH;
    const uint64_t scale = m_display->m_time_per_pixel;

    Wheel(300, -120);
    EXPECT_EQ(ScrollX(), step) << "toward the end";
    Wheel(300, -240);
    EXPECT_EQ(ScrollX(), 3 * step) << "two notches at once";
    Wheel(300, 60);
    EXPECT_EQ(ScrollX(), 3 * step) << "half a notch waits for the other half";
    Wheel(300, 60);
    EXPECT_EQ(ScrollX(), 2 * step);
    Wheel(300, 1200);
    EXPECT_EQ(ScrollX(), 0) << "no further than the start";
    EXPECT_EQ(m_display->m_time_per_pixel, scale) << "scrolling keeps the scale";
    EXPECT_EQ(ScrollY(), 0) << "and the rows";
}

TEST_F(NavigationTest, CtrlWheelZoomsKeepingTheMomentUnderThePointer)
{
    // Zoomed in and scrolled to the middle, so that no zoom below runs into an end.
    for (int i = 0; i < 5; ++i)
        m_display->Key_Handle('+');
    m_display->Scroll_Time(m_display->m_virtual_width / 2 - ScrollX());
    const int64_t cursor_moment = m_display->Cursor_GetMoment();

    const int left = m_display->m_scale_width + 1;
    const struct
    {
        int x;
        int rotation; // positive zooms in
    } cases[] = {
        {left, 120}, {ClientWidth() / 2, 120}, {ClientWidth() - 7, -120}, {333, -120}, {left + 101, -120}, {517, 120},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "x " << c.x << ", rotation " << c.rotation);
        const int64_t moment = Moment_Under(c.x);
        const uint64_t scale = m_display->m_time_per_pixel;
        Wheel(c.x, c.rotation, true);
        EXPECT_EQ(m_display->m_time_per_pixel, c.rotation > 0 ? scale / 2 : scale * 2);
        ASSERT_GT(ScrollX(), 0);
        ASSERT_LT(ScrollX(), m_display->m_virtual_width - ClientWidth());
        // The same moment, in the column under the same pixel.
        EXPECT_EQ(Column_Under(c.x), moment / int64_t(m_display->m_time_per_pixel));
        // The cursor keeps its moment, up to a column.
        EXPECT_NEAR(double(m_display->Cursor_GetMoment()), double(cursor_moment),
                    double(m_display->m_time_per_pixel));
    }
    EXPECT_EQ(ScrollY(), 0);
}

TEST_F(NavigationTest, ShiftWheelScrollsTheRows)
{
    ASSERT_LT(m_display->GetClientSize().y, m_display->m_virtual_height) << "the rows must not all fit";
    const int x = ScrollX();
    Wheel(300, -120, false, true);
    // One row pitch, to the 10-pixel scroll unit, as far as the rows go.
    EXPECT_GT(ScrollY(), 0);
    EXPECT_LE(ScrollY(), 110);
    EXPECT_EQ(ScrollY() % 10, 0);
    EXPECT_EQ(ScrollX(), x);
    Wheel(300, 120, false, true);
    EXPECT_EQ(ScrollY(), 0);
}

// The desktop's keys for the view, the range and the file, typed through the X
// server with the display focused: Ctrl+= and Ctrl++ in, Ctrl+- out, Ctrl+0 fits,
// Ctrl+E fits the range, Ctrl+Shift+A lets the range go, Ctrl+W closes.
TEST_F(NavigationTest, DesktopControlKeys)
{
    m_display->SetFocus();
    m_display->Zoom_FitAll();
    const uint64_t fitted = m_display->m_time_per_pixel;
    const struct
    {
        int key;
        int modifiers;
        uint64_t time_per_pixel;
    } keys[] = {
        {'=', wxMOD_CONTROL, fitted / 2},
        {'-', wxMOD_CONTROL, fitted},
        {'-', wxMOD_CONTROL, fitted * 2},
        {'0', wxMOD_CONTROL, fitted},
        {'+', wxMOD_CONTROL | wxMOD_SHIFT, fitted / 2},
    };
    for (const auto &k : keys)
    {
        SCOPED_TRACE(k.key);
        ::Key_Type(m_frame, m_display, k.key, k.modifiers);
        EXPECT_NEAR(double(m_display->m_time_per_pixel), double(k.time_per_pixel), k.time_per_pixel * 1e-6);
    }

    m_display->Selection_Set(WaveSelection{0});
    m_display->Range_Set({int64_t(SECOND), 2 * int64_t(SECOND)});
    ::Key_Type(m_frame, m_display, 'E', wxMOD_CONTROL);
    const int64_t tpp = int64_t(m_display->m_time_per_pixel);
    EXPECT_LT(tpp, int64_t(fitted) / 4);
    EXPECT_EQ(Column_Under(m_display->m_scale_width + m_display->m_indent_x), int64_t(SECOND) / tpp);
    ::Key_Type(m_frame, m_display, 'A', wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_FALSE(m_display->Range_IsSet());

    // Ctrl+W closes the file of the selected waves (unchanged: nothing to ask).
    m_display->Selection_Set(WaveSelection{2});
    ::Key_Type(m_frame, m_display, 'W', wxMOD_CONTROL);
    ASSERT_EQ(m_frame->m_project.m_files_num, 3u);
    for (uint32_t j = 0; j < 3; ++j)
        EXPECT_EQ(m_frame->m_project.m_files[j]->m_file_name.find("wave2.wav"), std::string::npos);
}

// The time under the pointer is the ruler's: at the zero tick it reads zero, and
// a click where it reads a time puts the cursor on that time. A zoom from the
// keyboard, the pointer still, reads the time under it again.
TEST_F(NavigationTest, PointerTimeIsTheRulersAndFollowsAZoom)
{
    m_display->Zoom_FitAll();
    m_display->SetFocus();
    const auto time_shown = [this] { return m_frame->GetStatusBar()->GetStatusText(0); };
    const int y = m_display->m_ruler_height + 50;
    const int x0 = m_display->Column_X0();
    m_display->WarpPointer(x0, y);
    EXPECT_TRUE(Events_WaitUntil([&] { return time_shown() == Status_TimeText(0); })) << time_shown();

    const int x = x0 + 200;
    m_display->WarpPointer(x, y);
    EXPECT_TRUE(Events_WaitUntil([&] { return time_shown() == Status_TimeText(Moment_Under(x)); })) << time_shown();
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetPosition(wxPoint(x, y));
    click.SetEventObject(m_display);
    m_display->GetEventHandler()->ProcessEvent(click);
    click.SetEventType(wxEVT_LEFT_UP);
    m_display->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(Status_TimeText(m_display->Cursor_GetMoment()), time_shown());

    Key_Type(m_display, '+');
    EXPECT_EQ(time_shown(), Status_TimeText(Moment_Under(x)));
}

// A time range from the keyboard: Shift+Right/Left move its free edge by a
// column from the cursor, which stays; Shift+Home/End to the start or the end;
// Ctrl+Shift by a tick of the ruler. With no row selected it takes every row.
TEST_F(NavigationTest, ShiftArrowsMakeATimeRange)
{
    m_display->Zoom_FitAll();
    m_display->Selection_Set(WaveSelection());
    m_display->m_cursor_pos_x = 100;
    const int64_t column = int64_t(m_display->m_time_per_pixel);
    const int64_t cursor = m_display->Cursor_GetMoment();
    const int64_t end = m_display->Moment_GetLongest();
    const int64_t tick = Ruler_TickMoment(m_display->m_scales.Ruler_Scale(), 1);
    const struct
    {
        int key;
        int modifiers;
        int64_t begin;
        int64_t end;
    } steps[] = {
        {WXK_RIGHT, wxMOD_SHIFT, cursor, cursor + column},
        {WXK_RIGHT, wxMOD_SHIFT, cursor, cursor + 2 * column},
        {WXK_LEFT, wxMOD_SHIFT, cursor, cursor + column},
        {WXK_LEFT, wxMOD_SHIFT, 0, 0}, // back at the cursor: no range
        {WXK_LEFT, wxMOD_SHIFT, cursor - column, cursor},
        {WXK_END, wxMOD_SHIFT, cursor, end},
        {WXK_HOME, wxMOD_SHIFT, 0, cursor},
        {WXK_END, wxMOD_SHIFT, cursor, end},
        {WXK_LEFT, wxMOD_SHIFT | wxMOD_CONTROL, cursor, end - tick},
    };
    for (const auto &step : steps)
    {
        SCOPED_TRACE(testing::Message() << "key " << step.key << ", modifiers " << step.modifiers);
        ::Key_Type(m_frame, m_display, step.key, step.modifiers);
        EXPECT_EQ(m_display->Range_GetTime().begin, step.begin);
        EXPECT_EQ(m_display->Range_GetTime().end, step.end);
        EXPECT_EQ(m_display->Cursor_GetMoment(), cursor);
    }
    EXPECT_EQ(m_display->Selection_Get().Get().size(), 4u);
}

TEST_F(NavigationTest, RulerAndScalesOnScreen)
{
    const wxImage image = Screen_Settle();
    const int ruler = m_display->m_ruler_height;
    const int scales = m_display->m_scale_width;
    const Rgb background{224, 224, 224};
    const Rgb black{0, 0, 0};
    // At fit: 10 s over the width gives labels two seconds apart.
    const RulerScale scale = m_display->m_scales.Ruler_Scale();
    EXPECT_EQ(Ruler_Label(scale, 1), "2");
    for (uint64_t k = 1; k < 4; ++k)
    {
        SCOPED_TRACE(testing::Message() << "label " << k);
        const int64_t column = Ruler_TickMoment(scale, k * scale.m_minor) / int64_t(m_display->m_time_per_pixel);
        const int x = int(column) + m_display->Column_X0() - ScrollX();
        ASSERT_LT(x + 20, image.GetWidth());
        EXPECT_EQ(Pixel(image, x, ruler - 3), black) << "the tick";
        EXPECT_EQ(Pixel(image, x + 1, ruler - 3), background) << "one pixel wide";
        int text = 0;
        for (int tx = x + 2; tx < x + 20; ++tx)
            for (int ty = 0; ty < ruler / 2; ++ty)
                text += Pixel(image, tx, ty) == background ? 0 : 1;
        EXPECT_GT(text, 0) << "the label right of its tick";
    }
    // The scales: their ticks at full scale, half and zero of row 0.
    const int mid = ruler + m_display->m_indent_y + m_display->m_wave_height_half - 1;
    EXPECT_EQ(Pixel(image, scales - 2, mid), black);
    EXPECT_EQ(Pixel(image, scales - 2, mid - m_display->Level_ToY(1 << 30)), black);
    EXPECT_EQ(Pixel(image, scales - 2, mid + 2), background);
    // The row's frame starts right of the scales.
    EXPECT_EQ(Pixel(image, scales + 1, mid), (Rgb{47, 47, 47}));
}

TEST_F(NavigationTest, ViewKeysWorkFromATreeAndFromTheLog)
{
    ASSERT_FALSE(m_frame->m_window_files->m_trees.empty());
    FileTreeCtrl *tree = m_frame->m_window_files->m_trees[0];
    wxWindow *log = MessageLog_Get();
    const uint64_t fit = m_display->m_time_per_pixel;

    Key_Type(tree, '+');
    EXPECT_EQ(m_display->m_time_per_pixel, fit / 2);
    Key_Type(log, '-');
    EXPECT_EQ(m_display->m_time_per_pixel, fit / 2 * 2);

    // The log has no use for End and the arrows; the tree keeps them for its items.
    Key_Type(log, WXK_END);
    EXPECT_EQ(m_display->m_cursor_pos_x, uint32_t(m_display->m_wave_width_max));
    Key_Type(log, WXK_LEFT);
    EXPECT_EQ(m_display->m_cursor_pos_x, uint32_t(m_display->m_wave_width_max - 1));
    Key_Type(tree, WXK_HOME);
    Key_Type(tree, WXK_RIGHT);
    EXPECT_EQ(m_display->m_cursor_pos_x, uint32_t(m_display->m_wave_width_max - 1));
    Key_Type(log, WXK_HOME);
    EXPECT_EQ(m_display->m_cursor_pos_x, 0u);
    Key_Type(log, WXK_RIGHT);
    EXPECT_EQ(m_display->m_cursor_pos_x, 1u);

    // Keypad 0 fits, from any pane (handed to the frame's key hook as the
    // toolkit does: the simulator cannot type keypad keys).
    Key_Type(log, '+');
    wxKeyEvent keypad(wxEVT_CHAR_HOOK);
    keypad.m_keyCode = WXK_NUMPAD0;
    keypad.SetEventObject(tree);
    m_frame->GetEventHandler()->ProcessEvent(keypad);
    // Fitted to the waves' width (a scroll bar may come or go with the zoom).
    const double fit_now = double(m_display->Moment_GetLongest()) / (ClientWidth() - m_display->m_scale_width);
    EXPECT_NEAR(double(m_display->m_time_per_pixel), fit_now, fit_now * 0.02);
    const uint64_t fitted = m_display->m_time_per_pixel;

    // A field that types text keeps its keys.
    auto *field = new wxTextCtrl(m_frame->m_window_files, wxID_ANY, "", wxPoint(300, 10), wxSize(100, 30));
    Key_Type(field, '-');
    EXPECT_EQ(m_display->m_time_per_pixel, fitted);
    EXPECT_EQ(field->GetValue(), "-");
    field->Destroy();
}

TEST_F(NavigationTest, ZoomToFitAndZoomToRange)
{

    for (int i = 0; i < 3; ++i)
        m_display->Key_Handle('+');
    m_display->Key_Handle(WXK_END);
    ASSERT_GT(ScrollX(), 0);
    EXPECT_TRUE(m_frame->ProcessCommand(ID_VIEW__ZOOM_FIT));
    // The window's width now, which scroll bars may have changed since the open.
    EXPECT_EQ(m_display->m_time_per_pixel,
              uint64_t(m_display->Moment_GetLongest() / std::max(ClientWidth() - m_display->m_scale_width, 100)));
    EXPECT_EQ(ScrollX(), 0);

    // Seconds 2.5 to 3 across the waves' width, 2.5 at its left.
    const int64_t begin = int64_t(SECOND) * 5 / 2;
    const int64_t end = int64_t(SECOND) * 3;
    m_display->Zoom_ToRange(begin, end);
    const int64_t tpp = int64_t(m_display->m_time_per_pixel);
    const int width = ClientWidth() - m_display->m_scale_width - 2 * m_display->m_indent_x;
    // The range fills the width (a scroll bar coming or going may change it by its own width).
    EXPECT_NEAR(double(tpp), double(end - begin) / width, double(end - begin) / width * 0.05);
    EXPECT_EQ(Column_Under(m_display->m_scale_width + m_display->m_indent_x), begin / tpp);
    EXPECT_GE(Column_Under(ClientWidth() - 1), (end - 1) / tpp - int64_t(width) / 20);

    // Without a time range the menu item is greyed.
    wxUpdateUIEvent update(ID_VIEW__ZOOM_RANGE);
    update.SetEventObject(m_frame);
    m_frame->ProcessWindowEvent(update);
    EXPECT_FALSE(update.GetEnabled());
    EXPECT_TRUE(update.GetSetEnabled());
}

TEST_F(NavigationTest, AmplitudeInDecibelsIsKept)
{
    EXPECT_FALSE(m_display->m_scales.Decibels_Are());
    wxMenuItem *item = m_frame->GetMenuBar()->FindItem(ID_VIEW__SCALES_DB);
    ASSERT_TRUE(item);
    // The command turns the check item over, as a click does.
    EXPECT_TRUE(m_frame->ProcessCommand(ID_VIEW__SCALES_DB));
    EXPECT_TRUE(m_display->m_scales.Decibels_Are());
    m_display->Config_Save();
    EXPECT_TRUE(wxConfigBase::Get()->ReadBool("/Display/Scales/decibels", false));
    // The marks of both units, top to bottom.
    const auto level = [this](int32_t sample) { return m_display->Level_ToY(sample); };
    std::vector<std::string> texts;
    for (const ScaleMark &mark : Scale_Marks(true, level))
        texts.push_back(mark.m_text);
    EXPECT_EQ(texts, (std::vector<std::string>{"0", "-6", "-inf", "-6", "0"}));
    texts.clear();
    for (const ScaleMark &mark : Scale_Marks(false, level))
        texts.push_back(mark.m_text);
    EXPECT_EQ(texts, (std::vector<std::string>{"1", "0.5", "0", "-0.5", "-1"}));
}
