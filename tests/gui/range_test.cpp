// The time range: selected by dragging over the display, stretched by Shift+click,
// let go by Escape or a plain click, shaded on its rows (in a render and on the
// screen), shown in the status bar; the Edit menu's commands on it, each undone;
// Process and Analyze with a range.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>
#include <wx/region.h>
#include <wx/tooltip.h>
#include <wx/utils.h>

#include "app/file_tree_ctrl.h"
#include "app/frame.h"
#include "app/status_bar.h"
#include "app/window_files.h"
#include "files_test_support.h"
#include "gui_test_support.h"
#include "menus/menu_analyze.h"
#include "menus/menu_edit.h"
#include "menus/menu_process.h"
#include "screen_read.h"
#include "sound/file.h"
#include "sound/project.h"
#include "test_support.h"
#include "view/display.h"

namespace {

constexpr int64_t SECOND = int64_t(1) << 32;
// One column is 1/1024 s; at 8192 Hz eight samples, so rows show columns, not lines.
constexpr uint64_t TIME_PER_PIXEL = uint64_t(1) << 22;
constexpr uint32_t RATE = 8192;
constexpr uint32_t SAMPLES = 8192;

struct Rgb
{
    unsigned char r, g, b;
    bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream &operator<<(std::ostream &os, const Rgb &c)
{
    return os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

const Rgb LIGHT_GREY{192, 192, 192};
const Rgb WHITE{255, 255, 255};
// Light grey half blended with the range's tint (70, 130, 180).
const Rgb SHADED{131, 161, 186};

class RangeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Config_Reset();
        m_frame = Frame_CreateShown();
        m_display = m_frame->m_display;
        m_project = &m_frame->m_project;
    }

    void TearDown() override
    {
        Frame_Destroy(m_frame);
        Config_Reset();
    }

    static std::vector<int32_t> Ramp(uint32_t n, int32_t step = 1000)
    {
        std::vector<int32_t> samples(n);
        for (uint32_t i = 0; i < n; ++i)
            samples[i] = int32_t(i) * step;
        return samples;
    }

    // Opens mono 32-bit raw files as File > Open does, one per sample list, gives
    // their waves `rate` and the display a scale of 1/1024 s per column.
    void Open(const std::vector<std::vector<int32_t>> &waves, uint32_t rate = RATE)
    {
        std::vector<std::string> paths;
        for (const std::vector<int32_t> &samples : waves)
            paths.push_back(m_dir.File_Write("wave" + std::to_string(paths.size()) + ".raw32", samples.size() * 4,
                                             [&](size_t i) {
                                                 return static_cast<unsigned char>(uint32_t(samples[i / 4]) >>
                                                                                   (8 * (i % 4)));
                                             }));
        m_frame->Files_Open(paths);
        ASSERT_EQ(m_project->m_waves_num, waves.size());
        for (uint32_t i = 0; i < m_project->m_waves_num; ++i)
            Rate_Set(i, rate);
        View_Set();
    }

    // The display at 1/1024 s per column, from the start.
    void View_Set()
    {
        m_display->m_time_per_pixel = TIME_PER_PIXEL;
        m_display->Layout_Update();
        m_display->Scroll(0, 0);
        m_display->Refresh();
        Events_Flush();
    }

    void Rate_Set(uint32_t ix, uint32_t rate)
    {
        Wave *wave = m_project->m_waves[ix].get();
        wave->m_sample_rate = rate;
        for (uint32_t f = 0; f < m_project->m_files_num; ++f)
            if (m_project->m_files[f]->Wave_IsContained(wave->m_project_ix))
                m_project->m_files[f]->m_info.sample_rate = rate;
    }

    // Client coordinates of column `c` and of the middle of row `row`.
    int X(int c) const { return c + m_display->Column_X0() - m_display->CalcUnscrolledPosition(wxPoint(0, 0)).x; }
    int Y(int row) const
    {
        return m_display->Row_GetTop(uint32_t(row)) + m_display->Row_GetHeight() / 2 -
               m_display->CalcUnscrolledPosition(wxPoint(0, 0)).y;
    }

    void Mouse(wxEventType type, int x, int y, bool left_down, bool shift = false, bool ctrl = false)
    {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.SetLeftDown(left_down);
        event.SetShiftDown(shift);
        event.SetControlDown(ctrl);
        event.SetEventObject(m_display);
        m_display->GetEventHandler()->ProcessEvent(event);
    }

    // Press at (x0, y0), move in a few steps to (x1, y1), release there.
    void Drag(int x0, int y0, int x1, int y1, bool shift = false, bool ctrl = false)
    {
        Mouse(wxEVT_LEFT_DOWN, x0, y0, true, shift, ctrl);
        for (int step = 1; step <= 4; ++step)
            Mouse(wxEVT_MOTION, x0 + (x1 - x0) * step / 4, y0 + (y1 - y0) * step / 4, true, shift, ctrl);
        Mouse(wxEVT_LEFT_UP, x1, y1, false, shift, ctrl);
        Events_Flush();
    }

    void Click(int x, int y, bool shift = false, bool ctrl = false) { Drag(x, y, x, y, shift, ctrl); }

    std::vector<bool> Selected() const
    {
        std::vector<bool> selected;
        for (uint32_t i = 0; i < m_project->m_waves_num; ++i)
            selected.push_back(m_display->Wave_IsSelected(i));
        return selected;
    }

    TimeRange Range() const { return m_display->Range_GetTime(); }
    static int64_t Column(int c) { return int64_t(c) * int64_t(TIME_PER_PIXEL); }

    std::string RangeStatus() const { return m_frame->GetStatusBar()->GetStatusText(3).utf8_string(); }

    std::vector<int32_t> Samples(uint32_t ix) const
    {
        const Wave &wave = *m_project->m_waves[ix];
        return std::vector<int32_t>(wave.m_data.get(), wave.m_data.get() + wave.m_samples_num);
    }

    bool Enabled(int id) const { return m_frame->GetMenuBar()->IsEnabled(id); }

    wxImage Render()
    {
        const wxSize size = m_display->GetClientSize();
        wxBitmap bitmap(size);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(m_display->GetBackgroundColour()));
            dc.Clear();
            m_display->DoPrepareDC(dc);
            m_display->Paint(dc, wxRegion(0, 0, size.x, size.y));
        }
        return bitmap.ConvertToImage();
    }

    wxImage Screen_Settle() { return Screen_ReadSettled(m_display); }

    void Key_Type(wxWindow *window, int key, int modifiers = 0) { ::Key_Type(m_frame, window, key, modifiers); }

    static Rgb Pixel(const wxImage &image, int x, int y)
    {
        return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
    }

    // Row `row` above its middle line (a blank part of the drawing area for the
    // small samples these tests draw) and on it.
    void Shading_Check(const wxImage &image, int row, int c, bool shaded, const char *what)
    {
        SCOPED_TRACE(std::string(what) + ", row " + std::to_string(row) + ", column " + std::to_string(c));
        const int y0 = m_display->Row_GetTop(uint32_t(row)) + m_display->m_indent_y -
                       m_display->CalcUnscrolledPosition(wxPoint(0, 0)).y;
        EXPECT_EQ(Pixel(image, X(c), y0 + 10), shaded ? SHADED : LIGHT_GREY);
        // The samples stay as they are: the middle line's white point over the bar.
        EXPECT_EQ(Pixel(image, X(c), y0 + m_display->m_wave_height_half - 1), WHITE);
    }

    TempDir m_dir;
    Frame *m_frame = nullptr;
    Display *m_display = nullptr;
    Project *m_project = nullptr;
};

} // namespace

TEST_F(RangeTest, DragSelectsTheTimeAndTheRowsAndShadesThem)
{
    Open({std::vector<int32_t>(SAMPLES), std::vector<int32_t>(SAMPLES), std::vector<int32_t>(SAMPLES)});
    Drag(X(100), Y(0), X(350), Y(1));

    EXPECT_EQ(Range().begin, Column(100));
    EXPECT_EQ(Range().end, Column(350));
    int64_t begin = 0, end = 0;
    ASSERT_TRUE(m_display->Range_Get(begin, end));
    EXPECT_EQ(begin, Column(100));
    EXPECT_EQ(end, Column(350));
    EXPECT_EQ(Selected(), (std::vector<bool>{true, true, false}));
    // The cursor stands where the drag began.
    EXPECT_EQ(m_display->m_cursor_pos_x, 100u);
    // 100/1024 s … 350/1024 s; at 8192 Hz samples 800 … 2800.
    EXPECT_EQ(RangeStatus(), "Range 00:00:00.097 - 00:00:00.341 (00:00:00.244), samples 800 - 2,800 (2,000)");
    // Whole under the pointer, however narrow the field.
    ASSERT_NE(m_frame->GetStatusBar()->GetToolTip(), nullptr);
    EXPECT_EQ(m_frame->GetStatusBar()->GetToolTip()->GetTip().utf8_string(), RangeStatus());
    // The pointer's fields keep their texts.
    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(0).Left(3), "00:");

    // Column 100 holds the cursor.
    const wxImage render = Render();
    for (const auto &[row, c, shaded] : std::vector<std::tuple<int, int, bool>>{
             {0, 99, false}, {0, 101, true}, {0, 200, true}, {0, 349, true}, {0, 350, false},
             {1, 101, true}, {1, 349, true}, {2, 200, false}})
        Shading_Check(render, row, c, shaded, "render");

    const wxImage screen = Screen_Settle();
    for (const auto &[row, c, shaded] : std::vector<std::tuple<int, int, bool>>{
             {0, 99, false}, {0, 101, true}, {0, 349, true}, {0, 350, false}, {1, 200, true}, {2, 200, false}})
        Shading_Check(screen, row, c, shaded, "screen");

    // Dragged back to the left of where it began: the range runs from there to the anchor.
    Drag(X(300), Y(2), X(150), Y(2));
    EXPECT_EQ(Range().begin, Column(150));
    EXPECT_EQ(Range().end, Column(300));
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false, true}));
    const wxImage moved = Screen_Settle();
    Shading_Check(moved, 0, 200, false, "after a second drag");
    Shading_Check(moved, 2, 200, true, "after a second drag");
    Shading_Check(moved, 2, 120, false, "after a second drag");
}

TEST_F(RangeTest, APlainClickSelectsTheWaveMovesTheCursorAndLetsGoOfTheRange)
{
    Open({std::vector<int32_t>(SAMPLES), std::vector<int32_t>(SAMPLES), std::vector<int32_t>(SAMPLES)});
    Drag(X(100), Y(0), X(300), Y(2));
    ASSERT_TRUE(m_display->Range_IsSet());

    // A press that wanders two pixels is still a click.
    Mouse(wxEVT_LEFT_DOWN, X(200), Y(1), true);
    Mouse(wxEVT_MOTION, X(202), Y(1) + 2, true);
    Mouse(wxEVT_LEFT_UP, X(202), Y(1) + 2, false);
    EXPECT_FALSE(m_display->Range_IsSet());
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(m_display->m_cursor_pos_x, 200u);
    EXPECT_EQ(RangeStatus(), "");

    // Ctrl+click still toggles a row; in a gap a click deselects all.
    Click(X(50), Y(2), false, true);
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true, true}));
    Click(X(60), m_display->Row_GetTop(1) - 2 - m_display->CalcUnscrolledPosition(wxPoint(0, 0)).y);
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(m_display->m_cursor_pos_x, 60u);
    EXPECT_FALSE(m_display->Range_IsSet());
}

TEST_F(RangeTest, ShiftClickStretchesFromTheCursor)
{
    Open({std::vector<int32_t>(SAMPLES), std::vector<int32_t>(SAMPLES)});
    Click(X(200), Y(0));
    Click(X(400), Y(0), true);
    EXPECT_EQ(Range().begin, Column(200));
    EXPECT_EQ(Range().end, Column(400));
    EXPECT_EQ(m_display->m_cursor_pos_x, 200u);
    // Again, now before the cursor and on the other row, which joins the range.
    Click(X(50), Y(1), true);
    EXPECT_EQ(Range().begin, Column(50));
    EXPECT_EQ(Range().end, Column(200));
    EXPECT_EQ(Selected(), (std::vector<bool>{true, true}));
    EXPECT_EQ(m_display->m_cursor_pos_x, 200u);
}

TEST_F(RangeTest, EscapeLetsGoOfTheRangeFromTheDisplayAndFromTheFrame)
{
    Open({std::vector<int32_t>(SAMPLES)});
    Drag(X(100), Y(0), X(300), Y(0));
    ASSERT_TRUE(m_display->Range_IsSet());
    Key_Char(m_display, WXK_ESCAPE);
    EXPECT_FALSE(m_display->Range_IsSet());
    EXPECT_EQ(RangeStatus(), "");
    const wxImage screen = Screen_Settle();
    Shading_Check(screen, 0, 200, false, "after Escape");

    // Before any pane sees it, as from the keyboard with the focus anywhere in the frame.
    Drag(X(100), Y(0), X(300), Y(0));
    ASSERT_TRUE(m_display->Range_IsSet());
    wxKeyEvent hook(wxEVT_CHAR_HOOK);
    hook.m_keyCode = WXK_ESCAPE;
    hook.SetEventObject(m_frame);
    m_frame->GetEventHandler()->ProcessEvent(hook);
    EXPECT_FALSE(m_display->Range_IsSet());
    // The display still has the selection it had.
    EXPECT_EQ(Selected(), (std::vector<bool>{true}));
}

TEST_F(RangeTest, SelectAllTakesTheWholeTimeOfTheSelectedWaves)
{
    Open({std::vector<int32_t>(SAMPLES), std::vector<int32_t>(SAMPLES / 2)});
    EXPECT_TRUE(m_frame->ProcessCommand(ID_EDIT__SELECT_ALL));
    EXPECT_EQ(Range().begin, 0);
    EXPECT_EQ(Range().end, SECOND);
    EXPECT_EQ(Selected(), (std::vector<bool>{true, true}));
    EXPECT_EQ(RangeStatus(), "Range 00:00:00.000 - 00:00:01.000 (00:00:01.000), samples 0 - 8,192 (8,192)");

    Click(X(10), Y(1));
    EXPECT_TRUE(m_frame->ProcessCommand(ID_EDIT__SELECT_ALL));
    EXPECT_EQ(Range().begin, 0);
    EXPECT_EQ(Range().end, SECOND / 2);
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true}));
}

// Two waves copied paste into two selected waves, not into one.
TEST_F(RangeTest, PasteIsGreyedWhenTheClipboardDoesNotFitTheSelection)
{
    Open({Ramp(SAMPLES), Ramp(SAMPLES)});
    Drag(X(100), Y(0), X(300), Y(1));
    ASSERT_EQ(Selected(), (std::vector<bool>{true, true}));
    EXPECT_TRUE(m_frame->ProcessCommand(ID_EDIT__COPY));
    EXPECT_TRUE(Enabled(ID_EDIT__PASTE));
    Click(X(10), Y(1));
    ASSERT_EQ(Selected(), (std::vector<bool>{false, true}));
    EXPECT_FALSE(Enabled(ID_EDIT__PASTE));
}

TEST_F(RangeTest, CommandsAreGreyedWhenTheyCannotAct)
{
    const int range_ids[] = {ID_EDIT__CUT, ID_EDIT__COPY, ID_EDIT__DELETE, ID_EDIT__CROP, ID_EDIT__SILENCE_INSERT};
    for (const int id : range_ids)
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(ID_EDIT__PASTE));
    EXPECT_FALSE(Enabled(ID_EDIT__SELECT_ALL));

    Open({Ramp(SAMPLES)});
    EXPECT_TRUE(Enabled(ID_EDIT__SELECT_ALL));
    for (const int id : range_ids)
        EXPECT_FALSE(Enabled(id)) << id;

    Drag(X(100), Y(0), X(300), Y(0));
    for (const int id : range_ids)
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(ID_EDIT__PASTE));
    EXPECT_TRUE(m_frame->ProcessCommand(ID_EDIT__COPY));
    EXPECT_TRUE(Enabled(ID_EDIT__PASTE));

    // A greyed command does nothing.
    Key_Char(m_display, WXK_ESCAPE);
    for (const int id : range_ids)
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(m_frame->ProcessCommand(ID_EDIT__DELETE));
    EXPECT_EQ(m_project->m_waves[0]->m_samples_num, SAMPLES);
    EXPECT_FALSE(m_project->m_history.Undo_IsPossible());
}

// Each command on samples 800 … 2799 (columns 100 … 349) of the first wave, the
// second wave not selected; then Ctrl+Z gives the samples back.
TEST_F(RangeTest, EachEditCommandActsOnTheRangeAndIsUndone)
{
    struct Case
    {
        int id;
        const char *step; // nullptr: no step of the history
        bool copy_first;  // Copy before, for Paste
        std::vector<int32_t> (*expected)(const std::vector<int32_t> &);
        bool range_after;
    };
    const auto cut_out = [](const std::vector<int32_t> &s) {
        std::vector<int32_t> r(s.begin(), s.begin() + 800);
        r.insert(r.end(), s.begin() + 2800, s.end());
        return r;
    };
    const Case cases[] = {
        {ID_EDIT__DELETE, "Delete", false, cut_out, false},
        {ID_EDIT__CUT, "Cut", false, cut_out, false},
        {ID_EDIT__CROP, "Crop to range", false,
         [](const std::vector<int32_t> &s) { return std::vector<int32_t>(s.begin() + 800, s.begin() + 2800); }, false},
        {ID_EDIT__COPY, nullptr, false, [](const std::vector<int32_t> &s) { return s; }, true},
        // The cursor stands at the range's start: the copy goes in there.
        {ID_EDIT__PASTE, "Paste", true,
         [](const std::vector<int32_t> &s) {
             std::vector<int32_t> r(s.begin(), s.begin() + 800);
             r.insert(r.end(), s.begin() + 800, s.begin() + 2800);
             r.insert(r.end(), s.begin() + 800, s.end());
             return r;
         },
         false},
        {ID_EDIT__SILENCE_INSERT, "Insert silence", false,
         [](const std::vector<int32_t> &s) {
             std::vector<int32_t> r(s.begin(), s.begin() + 800);
             r.insert(r.end(), 2000, 0);
             r.insert(r.end(), s.begin() + 800, s.end());
             return r;
         },
         true},
    };
    Open({Ramp(SAMPLES), Ramp(SAMPLES, -7)});
    const std::vector<int32_t> original = Samples(0);
    const std::vector<int32_t> other = Samples(1);
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.id);
        Drag(X(100), Y(0), X(350), Y(0));
        ASSERT_EQ(Selected(), (std::vector<bool>{true, false}));
        if (c.copy_first)
        {
            EXPECT_TRUE(m_frame->ProcessCommand(ID_EDIT__COPY));
        }
        EXPECT_TRUE(m_frame->ProcessCommand(c.id));
        EXPECT_EQ(Samples(0), c.expected(original));
        EXPECT_EQ(Samples(1), other);
        EXPECT_EQ(m_display->Range_IsSet(), c.range_after);
        EXPECT_EQ(m_project->m_files[0]->m_info.samples_num, c.expected(original).size());
        if (c.id == ID_EDIT__CUT)
        {
            ASSERT_EQ(m_frame->m_menu_edit.m_clipboard.waves.size(), 1u);
            EXPECT_EQ(m_frame->m_menu_edit.m_clipboard.waves[0].samples,
                      std::vector<int32_t>(original.begin() + 800, original.begin() + 2800));
            EXPECT_EQ(m_frame->m_menu_edit.m_clipboard.waves[0].rate, RATE);
        }
        if (!c.step)
        {
            EXPECT_FALSE(m_project->m_history.Undo_IsPossible());
            continue;
        }
        EXPECT_EQ(m_project->m_history.Undo_GetName(), c.step);
        EXPECT_TRUE(m_frame->ProcessCommand(ID_EDIT__UNDO));
        EXPECT_EQ(Samples(0), original);
        EXPECT_EQ(m_project->m_files[0]->m_info.samples_num, original.size());
    }
}

TEST_F(RangeTest, PastingAnotherRateIsRefused)
{
    Open({Ramp(SAMPLES), Ramp(SAMPLES)});
    Rate_Set(1, 16000);
    Drag(X(100), Y(0), X(350), Y(0));
    EXPECT_TRUE(m_frame->ProcessCommand(ID_EDIT__COPY));
    Click(X(10), Y(1));
    MessageCapture messages;
    EXPECT_TRUE(m_frame->ProcessCommand(ID_EDIT__PASTE));
    EXPECT_EQ(messages.Entries(),
              (std::vector<MessageCapture::Entry>{
                  {MessageLevel::Warning, "Project::Clipboard_Paste () :  the clipboard's sample rate 8192 differs "
                                           "from the sample rate 16000 of wave 1"}}));
    EXPECT_EQ(Samples(1), Ramp(SAMPLES));
    EXPECT_FALSE(m_project->m_history.Undo_IsPossible());
}

TEST_F(RangeTest, AmplifyAndLevelsTouchOnlyTheRange)
{
    std::vector<int32_t> samples(SAMPLES, 1000);
    samples[100] = 1 << 30; // a peak before the range
    samples[1000] = 5000;
    Open({samples});
    Drag(X(100), Y(0), X(350), Y(0));

    EXPECT_TRUE(m_frame->ProcessCommand(ID_PROCESS__AMPLIFY_DOUBLE));
    std::vector<int32_t> expected = samples;
    for (int i = 800; i < 2800; ++i)
        expected[size_t(i)] *= 2;
    EXPECT_EQ(Samples(0), expected);
    EXPECT_EQ(m_project->m_history.Undo_GetName(), "Amplify double");
    EXPECT_TRUE(m_display->Range_IsSet());

    DialogResponder responder;
    wxString report;
    responder.Expect([&](wxDialog *dialog) {
        if (auto *box = dynamic_cast<wxMessageDialog *>(dialog))
            report = box->GetMessage();
        return wxID_OK;
    });
    EXPECT_TRUE(m_frame->ProcessCommand(ID_ANALYZE__LEVELS));
    EXPECT_EQ(responder.Shown(), 1);
    // The box says what it measured.
    EXPECT_TRUE(report.EndsWith("\nOf the time range 00:00:00.097 - 00:00:00.341 only\n")) << report;
    // The peak before the range is not counted.
    EXPECT_EQ(m_project->m_waves[0]->m_level_max, 10000);
    EXPECT_EQ(m_project->m_selected_level_max, 10000);

    EXPECT_TRUE(m_frame->ProcessCommand(ID_EDIT__UNDO));
    EXPECT_EQ(Samples(0), samples);
}

TEST_F(RangeTest, HalfWithARangeProcessesWholeWavesAndSaysSo)
{
    Open({Ramp(SAMPLES)});
    Drag(X(100), Y(0), X(350), Y(0));
    MessageCapture messages;
    EXPECT_TRUE(m_frame->ProcessCommand(ID_PROCESS__SAMPLERATE_HALF));
    EXPECT_EQ(m_project->m_waves[0]->m_samples_num, SAMPLES / 2);
    const std::vector<std::string> texts = messages.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "Menu_Process::OnSamplerateHalf () :  a time range is set; the whole waves are processed"),
              texts.end());
    // The range's samples are read again at the new rate, and again after the undo.
    EXPECT_EQ(RangeStatus(), "Range 00:00:00.097 - 00:00:00.341 (00:00:00.244), samples 400 - 1,400 (1,000)");
    EXPECT_TRUE(m_frame->ProcessCommand(ID_EDIT__UNDO));
    EXPECT_EQ(RangeStatus(), "Range 00:00:00.097 - 00:00:00.341 (00:00:00.244), samples 800 - 2,800 (2,000)");
}

TEST_F(RangeTest, DelAndEscapeFromTheKeyboard)
{
    Open({Ramp(SAMPLES), Ramp(SAMPLES)});
    Drag(X(100), Y(0), X(350), Y(0));
    ASSERT_EQ(m_frame->m_window_files->m_trees.size(), 2u);

    // A file tree keeps its Del: the range stays whole.
    Key_Type(m_frame->m_window_files->m_trees[1], WXK_DELETE);
    EXPECT_EQ(m_project->m_waves[0]->m_samples_num, SAMPLES);
    EXPECT_TRUE(m_display->Range_IsSet());

    Key_Type(m_display, WXK_DELETE);
    EXPECT_EQ(m_project->m_waves[0]->m_samples_num, SAMPLES - 2000);
    EXPECT_EQ(m_project->m_waves[1]->m_samples_num, SAMPLES);
    EXPECT_FALSE(m_display->Range_IsSet());

    Drag(X(100), Y(0), X(350), Y(0));
    Key_Type(m_display, WXK_ESCAPE);
    EXPECT_FALSE(m_display->Range_IsSet());
    // With nothing to delete, Del deletes nothing.
    Key_Type(m_display, WXK_DELETE);
    EXPECT_EQ(m_project->m_waves[0]->m_samples_num, SAMPLES - 2000);
}

// A key that closes a menu does nothing else: Escape typed into an open menu
// closes it and leaves the range; Del there deletes nothing.
TEST_F(RangeTest, KeysForAnOpenMenuStayThere)
{
    Open({Ramp(SAMPLES)});
    Drag(X(100), Y(0), X(350), Y(0));
    ASSERT_TRUE(m_display->Range_IsSet());
    m_display->SetFocus();
    ASSERT_TRUE(Events_WaitUntil([this] { return wxWindow::FindFocus() == m_display; }));
    // Typed as they come, without a focus or a wait for the window to see them:
    // the open menu takes them.
    wxUIActionSimulator keys;
    keys.Char(WXK_F10);
    ASSERT_TRUE(Events_WaitUntil([this] { return m_frame->Menu_IsOpen(); }));
    keys.Char(WXK_DELETE);
    keys.Char(WXK_ESCAPE);
    EXPECT_TRUE(Events_WaitUntil([this] { return !m_frame->Menu_IsOpen(); }));
    Events_Flush();
    EXPECT_TRUE(m_display->Range_IsSet());
    EXPECT_EQ(m_project->m_waves[0]->m_samples_num, SAMPLES);
}

// A range deleted in one row of a stereo file leaves the other channel whole on
// disk: the file keeps its length and the shortened channel ends in silence.
TEST_F(RangeTest, DeleteInOneRowThenSaveKeepsTheOtherChannelWhole)
{
    const std::string path = Wav_Write(m_dir, "stereo.wav", 2, 16, RATE, SAMPLES);
    m_frame->Files_Open({path});
    ASSERT_EQ(m_project->m_waves_num, 2u);
    View_Set();
    const std::vector<int32_t> right = Samples(1);
    Drag(X(100), Y(0), X(300), Y(0));
    Key_Type(m_display, WXK_DELETE);
    const std::vector<int32_t> left = Samples(0);
    ASSERT_EQ(left.size(), SAMPLES - 200 * 8);

    DialogResponder none;
    Key_Type(m_display, 's', wxMOD_CONTROL);
    EXPECT_EQ(none.Shown(), 0);
    EXPECT_FALSE(m_project->m_files[0]->IsChanged());

    Project again;
    ASSERT_TRUE(again.File_Open(path));
    ASSERT_EQ(again.m_waves[0]->m_samples_num, SAMPLES);
    EXPECT_EQ(std::vector<int32_t>(again.m_waves[1]->m_data.get(), again.m_waves[1]->m_data.get() + SAMPLES), right);
    std::vector<int32_t> padded = left;
    padded.resize(SAMPLES, 0);
    EXPECT_EQ(std::vector<int32_t>(again.m_waves[0]->m_data.get(), again.m_waves[0]->m_data.get() + SAMPLES), padded);
}
