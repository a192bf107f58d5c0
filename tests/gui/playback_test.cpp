// Playback in the program: Space and Escape from every pane, the position line in
// the display, the play time, the view following the line, the commands that stop
// playback before they change waves, failing devices and the playback options.
// The sound goes through PortAudio to ALSA, whose whole configuration the tests
// write (ALSA_CONFIG_PATH): the default output is the file plugin writing into a
// pipe that a thread drains at the pace of a sound card, so a wave plays for as
// long as it lasts, as on a real card.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/config.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/region.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/file_tree_ctrl.h"
#include "app/frame.h"
#include "app/message_log.h"
#include "app/status_bar.h"
#include "app/window_files.h"
#include "dialogs/dialog_playback.h"
#include "files_test_support.h"
#include "gui/event_types.h"
#include "gui_test_support.h"
#include "menus/menu_edit.h"
#include "menus/menu_file.h"
#include "menus/menu_options.h"
#include "menus/menu_play.h"
#include "menus/menu_process.h"
#include "paced_sink.h"
#include "sound/file.h"
#include "sound/project.h"
#include "sound/time_range.h"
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

const Rgb GREEN{0, 255, 0};

constexpr uint32_t RATE = 48000;
// Ten seconds: long enough for every test to finish while it plays.
constexpr uint32_t FRAMES = 10 * RATE;

// A frame with a ten-second mono wave open and ALSA configured before the audio
// library first starts (it reads the configuration when it starts, and each
// frame's output starts it anew).
class PlaybackFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        const char *value = std::getenv("ALSA_CONFIG_PATH");
        m_alsa_config_before = value ? std::optional<std::string>(value) : std::nullopt;
        setenv("ALSA_CONFIG_PATH", Path("alsa.conf").c_str(), 1);
        Config_Reset();
    }

    void TearDown() override
    {
        Frame_Stop();
        Config_Reset();
        if (m_alsa_config_before)
            setenv("ALSA_CONFIG_PATH", m_alsa_config_before->c_str(), 1);
        else
            unsetenv("ALSA_CONFIG_PATH");
    }

    std::string Path(const std::string &name) const { return m_dir.Path() + "/" + name; }

    void Alsa_Configure(const std::string &configuration)
    {
        std::ofstream(Path("alsa.conf")) << configuration;
    }
    // The default output plays at about the pace of a card: 48000 stereo frames
    // of 32 bits a second.
    void Alsa_ConfigurePaced(const std::string &more = "")
    {
        m_sink.emplace(Path("card"), uint64_t(RATE) * 8);
        Alsa_Configure(Alsa_FilePcm("!default", Path("card")) + more);
    }

    void Frame_Start(int waves_files = 1)
    {
        m_frame = Frame_CreateShown();
        m_display = m_frame->m_display;
        m_play = &m_frame->m_menu_play;
        std::vector<std::string> paths;
        for (int i = 0; i < waves_files; ++i)
            paths.push_back(Wav_Write(m_dir, "wave" + std::to_string(i) + ".wav", 1, 16, RATE, FRAMES));
        m_frame->Files_Open(paths);
        Events_Flush();
    }

    void Frame_Stop()
    {
        if (!m_frame)
            return;
        Frame_Destroy(m_frame);
        m_frame = nullptr;
    }

    void Key_Type(wxWindow *window, int key) { ::Key_Type(m_frame, window, key); }

    // Runs the program's work until the position line has moved past logical x `x`.
    bool Line_WaitPast(int32_t x)
    {
        Events_WaitUntil([this, x] { return !m_play->IsPlaying() || m_display->m_play_line.X() > x; });
        return m_display->m_play_line.X() > x;
    }

    // Runs the program's work until playback has ended by itself.
    bool Playing_WaitEnd()
    {
        return Events_WaitUntil([this] { return !m_play->IsPlaying(); });
    }

    // The display's client area as Display::Paint draws it.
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

    int32_t ScrollX() const { return m_display->CalcUnscrolledPosition(wxPoint(0, 0)).x; }

    // The pixel at logical x in the middle of the first row's drawing area, and
    // in the gap under it (with a second row).
    Rgb Pixel_Row(const wxImage &image, int32_t x) const
    {
        const int y = m_display->Row_GetTop(0) + m_display->m_indent_y + 10;
        return {image.GetRed(x - ScrollX(), y), image.GetGreen(x - ScrollX(), y), image.GetBlue(x - ScrollX(), y)};
    }
    Rgb Pixel_Gap(const wxImage &image, int32_t x) const
    {
        const int y = m_display->Row_GetHeight() + 1;
        return {image.GetRed(x - ScrollX(), y), image.GetGreen(x - ScrollX(), y), image.GetBlue(x - ScrollX(), y)};
    }

    wxString PlayTime() const { return m_frame->GetStatusBar()->GetStatusText(2); }

    // Whether a line of the message log is `text`, or begins with it.
    static bool Log_Holds(const std::string &text, bool whole = true)
    {
        const wxArrayString lines = wxSplit(MessageLog_Get()->GetValue(), '\n', '\0');
        for (const wxString &line : lines)
            if (whole ? line == wxString::FromUTF8(text) : line.StartsWith(wxString::FromUTF8(text)))
                return true;
        return false;
    }

    TempDir m_dir;
    std::optional<std::string> m_alsa_config_before;
    std::optional<PacedSink> m_sink;
    Frame *m_frame = nullptr;
    Display *m_display = nullptr;
    Menu_Play *m_play = nullptr;
};

// One suite per topic: each runs as a test of its own, in its own process, and
// opening the device is slow in the sanitized build.
class PlaybackKeys : public PlaybackFixture
{
};
class PlaybackLine : public PlaybackFixture
{
};
class PlaybackWaves : public PlaybackFixture
{
};
class PlaybackStopsFirst : public PlaybackFixture
{
};
class PlaybackDeviceFailures : public PlaybackFixture
{
};
class PlaybackMenuAndOptions : public PlaybackFixture
{
};

} // namespace

TEST_F(PlaybackKeys, SpacePlaysFromTheCursorAndSpaceAgainStops)
{
    Alsa_ConfigurePaced();
    // Two rows, so that there is a gap between them.
    Frame_Start(2);
    m_display->m_cursor_pos_x = 100;
    const int32_t cursor_x = 100 + m_display->m_indent_x;
    const uint64_t start = uint64_t((__int128(m_display->Cursor_GetMoment()) * RATE) >> 32);
    ASSERT_GT(start, 0u);
    EXPECT_EQ(PlayTime(), "");

    Key_Type(m_display, WXK_SPACE);
    ASSERT_TRUE(m_play->IsPlaying());
    EXPECT_EQ(m_play->m_output.Source().Start_Get(), start);
    EXPECT_EQ(m_play->m_output.DeviceName_Get(), "default");
    ASSERT_TRUE(m_display->m_play_line.IsShown());
    // It starts on the cursor; timer ticks may have moved it on already.
    const int32_t x_first = m_display->m_play_line.X();
    EXPECT_GE(x_first, cursor_x);

    // The line moves on and is drawn green across the row and the gap under it;
    // where it stood is drawn as before.
    ASSERT_TRUE(Line_WaitPast(x_first + 2));
    ASSERT_TRUE(m_play->IsPlaying());
    const int32_t x_later = m_display->m_play_line.X();
    const wxImage image = Render();
    EXPECT_EQ(Pixel_Row(image, x_later), GREEN);
    EXPECT_EQ(Pixel_Gap(image, x_later), GREEN);
    EXPECT_NE(Pixel_Row(image, x_first + 1), GREEN);
    EXPECT_TRUE(PlayTime().StartsWith("Playing 00:00:0")) << PlayTime();
    EXPECT_EQ(PlayTime().length(), wxString("Playing 00:00:00.000").length());
    EXPECT_GT(m_sink->BytesRead(), 0u);

    Key_Type(m_display, WXK_SPACE);
    EXPECT_FALSE(m_play->IsPlaying());
    EXPECT_FALSE(m_display->m_play_line.IsShown());
    EXPECT_EQ(PlayTime(), "");
    EXPECT_EQ(m_display->m_cursor_pos_x, 100u);
    const wxImage after = Render();
    EXPECT_NE(Pixel_Row(after, x_later), GREEN);
    EXPECT_NE(Pixel_Gap(after, x_later), GREEN);
}

// The keys are the Play menu's accelerators: they work from every pane that does
// not take them itself. The file trees keep their own keys.
TEST_F(PlaybackKeys, SpaceAndEscapeWorkWhicheverPaneHasTheFocus)
{
    Alsa_ConfigurePaced();
    Frame_Start();
    ASSERT_EQ(m_frame->m_window_files->m_trees.size(), 1u);
    FileTreeCtrl *tree = m_frame->m_window_files->m_trees[0];
    const struct
    {
        const char *name;
        wxWindow *window;
    } panes[] = {
        {"display", m_display},
        {"file tree", tree},
        {"message log", MessageLog_Get()},
    };
    for (const auto &pane : panes)
    {
        SCOPED_TRACE(pane.name);
        Key_Type(pane.window, WXK_SPACE);
        EXPECT_TRUE(m_play->IsPlaying());
        EXPECT_TRUE(m_display->m_play_line.IsShown());
        Key_Type(pane.window, WXK_ESCAPE);
        EXPECT_FALSE(m_play->IsPlaying());
        EXPECT_FALSE(m_display->m_play_line.IsShown());
        // Escape with nothing playing changes nothing.
        Key_Type(pane.window, WXK_ESCAPE);
        EXPECT_FALSE(m_play->IsPlaying());
    }

    // A field that types text keeps its blanks.
    auto *field = new wxTextCtrl(m_frame->m_window_files, wxID_ANY, "", wxPoint(300, 10), wxSize(100, 30));
    Key_Type(field, WXK_SPACE);
    EXPECT_FALSE(m_play->IsPlaying());
    EXPECT_EQ(field->GetValue(), " ");
    field->Destroy();

    // Delete on a selected wave item still removes it from the file, and stops
    // playback before it does.
    Key_Type(m_display, WXK_SPACE);
    ASSERT_TRUE(m_play->IsPlaying());
    Tree_Click(tree, Tree_Find(tree, "0 Wave 0"), false);
    Key_Type(tree, WXK_DELETE);
    EXPECT_FALSE(m_play->IsPlaying());
    EXPECT_EQ(m_frame->m_project.m_files[0]->m_containing_waves_num, 0);
}

TEST_F(PlaybackLine, TheLineMovesByRedrawingOnlyTheColumnsItLeavesAndEnters)
{
    Alsa_ConfigurePaced();
    Frame_Start();
    m_display->Update();
    Events_Flush();

    std::vector<wxRect> damage;
    const auto record = [&damage, this](wxPaintEvent &event) {
        for (wxRegionIterator it(m_display->GetUpdateRegion()); it; ++it)
            damage.push_back(it.GetRect());
        event.Skip();
    };
    m_display->Bind(wxEVT_PAINT, record);
    ASSERT_TRUE(m_frame->ProcessCommand(ID_PLAY__PLAY));
    ASSERT_TRUE(m_play->IsPlaying());
    const int32_t x_first = m_display->m_play_line.X();
    ASSERT_TRUE(Line_WaitPast(x_first + 5));
    const int32_t x_last = m_display->m_play_line.X();
    m_display->Update();
    m_display->Unbind(wxEVT_PAINT, record);
    m_frame->ProcessCommand(ID_PLAY__STOP);

    // Columns the toolkit had not painted yet when the line moved on merge into
    // wider rectangles, but nothing outside the columns the line passed is drawn.
    ASSERT_FALSE(damage.empty());
    const int height = m_display->GetClientSize().y;
    for (const wxRect &rect : damage)
    {
        SCOPED_TRACE(testing::Message() << rect.x << ", " << rect.y << ", " << rect.width << " x " << rect.height);
        EXPECT_GE(rect.x + ScrollX(), x_first);
        EXPECT_LE(rect.GetRight() + ScrollX(), x_last);
        EXPECT_EQ(rect.y, 0);
        EXPECT_EQ(rect.height, height);
    }
}

TEST_F(PlaybackLine, TheViewFollowsThePlayPositionUnlessTold)
{
    Alsa_ConfigurePaced();
    Frame_Start();
    EXPECT_TRUE(m_play->m_follow);
    EXPECT_TRUE(m_play->m_item_follow->IsChecked());
    // Zoomed in until a window shows about a quarter of a second.
    while (m_display->m_time_per_pixel > (uint64_t(1) << 32) / 4 / uint64_t(m_display->GetClientSize().x))
        m_display->Zoom(true, 2.0);
    const int width = m_display->GetClientSize().x;
    ASSERT_GT(m_display->m_wave_width_max, 8 * width);

    for (bool follow : {true, false})
    {
        SCOPED_TRACE(follow ? "following" : "not following");
        // As the menu does it: the check item toggles, then its command comes.
        if (m_play->m_follow != follow)
        {
            ASSERT_TRUE(m_frame->ProcessCommand(ID_PLAY__FOLLOW));
        }
        EXPECT_EQ(m_play->m_item_follow->IsChecked(), follow);
        EXPECT_EQ(m_play->m_follow, follow);
        m_display->Scroll(0, 0);
        m_display->m_cursor_pos_x = uint32_t(width - 20);
        ASSERT_TRUE(m_frame->ProcessCommand(ID_PLAY__PLAY));
        ASSERT_TRUE(m_play->IsPlaying());
        ASSERT_TRUE(Line_WaitPast(width + 10));
        const int32_t x = m_display->m_play_line.X();
        if (follow)
        {
            EXPECT_GT(ScrollX(), 0);
            EXPECT_GE(x, ScrollX());
            EXPECT_LT(x, ScrollX() + width);
            EXPECT_EQ(Pixel_Row(Render(), x), GREEN);
        }
        else
        {
            EXPECT_EQ(ScrollX(), 0);
        }
        m_frame->ProcessCommand(ID_PLAY__STOP);
        EXPECT_EQ(m_display->m_cursor_pos_x, uint32_t(width - 20));
    }
}

TEST_F(PlaybackWaves, TheSelectedWavesOrTheMarkedFilesWavesOrAllPlay)
{
    Alsa_ConfigurePaced();
    Frame_Start(3);
    Project &project = m_frame->m_project;
    ASSERT_EQ(project.m_waves_num, 3u);
    Wave *const a = project.m_waves[0].get();
    Wave *const b = project.m_waves[1].get();
    Wave *const c = project.m_waves[2].get();
    const struct
    {
        const char *name;
        std::vector<int> waves_selected, files_marked;
        std::vector<Wave *> played;
    } cases[] = {
        {"nothing selected: all waves", {}, {}, {a, b, c}},
        {"selected waves", {2, 0}, {1}, {a, c}},
        {"marked files", {}, {2, 1}, {b, c}},
    };
    for (const auto &play : cases)
    {
        SCOPED_TRACE(play.name);
        m_display->Selection_Set(WaveSelection());
        for (int ix : play.waves_selected)
            m_display->Wave_Select(uint32_t(ix));
        for (uint32_t i = 0; i < project.m_files_num; ++i)
            project.m_files[i]->m_is_selected = false;
        for (int ix : play.files_marked)
            project.m_files[size_t(ix)]->m_is_selected = true;
        EXPECT_EQ(m_play->Waves_ToPlay(), play.played);
        ASSERT_TRUE(m_frame->ProcessCommand(ID_PLAY__PLAY));
        EXPECT_TRUE(m_play->IsPlaying());
        EXPECT_EQ(m_play->m_output.Source().ChannelsNum_Get(), play.played.size());
        m_frame->ProcessCommand(ID_PLAY__STOP);
    }

    // A wave that stands in two marked files plays once.
    project.m_files[1]->Wave_Add(1, a);
    project.m_files[0]->m_is_selected = true;
    project.m_files[1]->m_is_selected = true;
    project.m_files[2]->m_is_selected = false;
    EXPECT_EQ(m_play->Waves_ToPlay(), (std::vector<Wave *>{a, b}));
}

// The device reads the samples in place: every command that replaces or frees
// them has playback stopped before it acts.
TEST_F(PlaybackStopsFirst, CommandsThatChangeWavesStopPlaybackFirst)
{
    Alsa_ConfigurePaced();
    Frame_Start(2);
    std::vector<std::string> seen;
    // Seen where the commands say it, before the frame's own listener stops playback.
    const std::function<void()> stop = m_frame->m_commands.Listener_BeforeChange(nullptr);
    m_frame->m_commands.Listener_BeforeChange([&] {
        seen.push_back(m_play->IsPlaying() ? "changing while playing" : "changing");
        stop();
    });
    const auto on_update = [&](wxCommandEvent &event) {
        seen.push_back(m_play->IsPlaying() ? "changed while playing" : "changed");
        event.Skip();
    };
    m_frame->Bind(EVENT_TYPE__DISPLAY_UPDATE, on_update);
    Project &project = m_frame->m_project;
    m_display->Wave_Select(0);

    const struct
    {
        const char *name;
        int id;
        std::vector<std::string> events;
    } commands[] = {
        {"Sample rate half", ID_PROCESS__SAMPLERATE_HALF, {"changing while playing", "changed"}},
        {"Sample rate double", ID_PROCESS__SAMPLERATE_DOUBLE, {"changing while playing", "changed"}},
        {"Amplify double", ID_PROCESS__AMPLIFY_DOUBLE, {"changing while playing", "changed"}},
        {"Undo", ID_EDIT__UNDO, {"changing while playing"}},
        {"Redo", ID_EDIT__REDO, {"changing while playing"}},
        {"Close", ID_FILE__CLOSE, {"changing while playing"}},
    };
    for (const auto &command : commands)
    {
        SCOPED_TRACE(command.name);
        seen.clear();
        const uint64_t samples_before = project.m_waves[0]->m_samples_num;
        const uint32_t files_before = project.m_files_num;
        ASSERT_TRUE(m_frame->ProcessCommand(ID_PLAY__PLAY));
        ASSERT_TRUE(m_play->IsPlaying());
        {
            // The changed file is closed without saving it.
            DialogResponder responder;
            if (command.id == ID_FILE__CLOSE)
                responder.Expect([](wxDialog *) { return int(wxID_NO); });
            ASSERT_TRUE(m_frame->ProcessCommand(command.id));
        }
        EXPECT_FALSE(m_play->IsPlaying());
        EXPECT_FALSE(m_display->m_play_line.IsShown());
        EXPECT_EQ(PlayTime(), "");
        EXPECT_EQ(seen, command.events);
        if (command.id == ID_FILE__CLOSE)
        {
            EXPECT_EQ(project.m_files_num, files_before - 1);
        }
        else if (command.id == ID_PROCESS__SAMPLERATE_HALF)
        {
            EXPECT_EQ(project.m_waves[0]->m_samples_num, (samples_before + 1) / 2);
        }
    }

    // The file trees' commands: removing a wave, as the wave's popup menu does it.
    seen.clear();
    ASSERT_EQ(m_frame->m_window_files->m_trees.size(), 1u);
    FileTreeCtrl *tree = m_frame->m_window_files->m_trees[0];
    ASSERT_TRUE(m_frame->ProcessCommand(ID_PLAY__PLAY));
    ASSERT_TRUE(m_play->IsPlaying());
    tree->SelectItem(Tree_Find(tree, "0 Wave 1"));
    wxCommandEvent remove(wxEVT_MENU, FILE_TREE_CTRL_MENU__WAVES_REMOVE);
    remove.SetEventObject(tree);
    tree->GetEventHandler()->ProcessEvent(remove);
    EXPECT_FALSE(m_play->IsPlaying());
    EXPECT_EQ(seen, std::vector<std::string>{"changing while playing"});
    EXPECT_EQ(tree->m_file.m_containing_waves_num, 0);

    m_frame->m_commands.Listener_BeforeChange(stop);
    m_frame->Unbind(EVENT_TYPE__DISPLAY_UPDATE, on_update);
}

TEST_F(PlaybackDeviceFailures, AnOutputThatIsNotThereIsReportedAndNothingPlays)
{
    // The default output names a sound card this machine does not have.
    Alsa_Configure("pcm.!default {\n"
                   "    type hw\n"
                   "    card 9\n"
                   "}\n");
    Frame_Start();
    Key_Type(m_display, WXK_SPACE);
    EXPECT_FALSE(m_play->IsPlaying());
    EXPECT_FALSE(m_display->m_play_line.IsShown());
    EXPECT_EQ(PlayTime(), "");
    EXPECT_TRUE(Log_Holds("AudioOutput::Play () :  no output device"));

    // A stored device that has gone.
    m_play->m_device = "kelvoran_gone";
    ASSERT_TRUE(m_frame->ProcessCommand(ID_PLAY__PLAY));
    EXPECT_FALSE(m_play->IsPlaying());
    EXPECT_TRUE(Log_Holds("AudioOutput::Play () :  no output device of that name :  \"kelvoran_gone\""));
}

TEST_F(PlaybackDeviceFailures, ADeviceFailingWhilePlayingEndsPlaybackWithAMessage)
{
    // The file plugin opens its file with the stream and fails on the first write.
    Alsa_Configure(Alsa_FilePcm("!default", Path("no such folder/played.raw")));
    Frame_Start();
    ASSERT_TRUE(m_frame->ProcessCommand(ID_PLAY__PLAY));
    ASSERT_TRUE(m_play->IsPlaying());
    EXPECT_TRUE(Playing_WaitEnd());
    EXPECT_FALSE(m_display->m_play_line.IsShown());
    EXPECT_EQ(PlayTime(), "");
    EXPECT_TRUE(Log_Holds("AudioOutput::Poll () :  the output device stopped before the end :  \"default\""));
    // And the next Space tries again.
    ASSERT_TRUE(m_frame->ProcessCommand(ID_PLAY__PLAY));
    EXPECT_TRUE(Playing_WaitEnd());
}

TEST_F(PlaybackLine, AWavePlayedToItsEndTakesTheLineAway)
{
    Alsa_ConfigurePaced();
    Frame_Start();
    // The last tenth of a second.
    m_display->Cursor_FromMoment(m_display->Moment_GetLongest() - (int64_t(1) << 32) / 10);
    const uint32_t cursor = m_display->m_cursor_pos_x;
    ASSERT_TRUE(m_frame->ProcessCommand(ID_PLAY__PLAY));
    ASSERT_TRUE(m_play->IsPlaying());
    EXPECT_TRUE(Playing_WaitEnd());
    EXPECT_FALSE(m_display->m_play_line.IsShown());
    EXPECT_EQ(PlayTime(), "");
    EXPECT_EQ(m_display->m_cursor_pos_x, cursor);
    EXPECT_EQ(m_play->m_output.Position_Get(), FRAMES);
}

// With a time range set, Space (and Play selection) plays the range: from its
// start to its end on the device, the cursor left where it was.
TEST_F(PlaybackLine, SpacePlaysTheTimeRangeToItsEnd)
{
    Alsa_ConfigurePaced();
    Frame_Start();
    const int64_t second = int64_t(1) << 32;
    m_display->Selection_Set(WaveSelection{0});
    m_display->Range_Set({second / 10, second / 5});
    m_display->Cursor_FromMoment(second / 2);
    const uint32_t cursor = m_display->m_cursor_pos_x;
    const SampleSpan span = TimeRange_GetSamples(m_display->Range_GetTime(), *m_frame->m_project.m_waves[0]);
    for (const bool from_menu : {false, true})
    {
        SCOPED_TRACE(from_menu ? "Play selection" : "Space");
        if (from_menu)
            ASSERT_TRUE(m_frame->ProcessCommand(ID_PLAY__SELECTION));
        else
            Key_Type(m_display, WXK_SPACE);
        ASSERT_TRUE(m_play->IsPlaying());
        EXPECT_TRUE(Playing_WaitEnd());
        EXPECT_EQ(m_play->m_output.Position_Get(), span.first + span.count);
        EXPECT_EQ(m_display->m_cursor_pos_x, cursor);
        EXPECT_TRUE(m_display->Range_IsSet());
    }
}

TEST_F(PlaybackMenuAndOptions, TheMenuItsKeysAndTheOptionsItem)
{
    Alsa_ConfigurePaced();
    Frame_Start();
    wxMenuBar *bar = m_frame->GetMenuBar();
    const int ix = bar->FindMenu("Play");
    ASSERT_NE(ix, wxNOT_FOUND);
    EXPECT_EQ(bar->GetMenuLabel(size_t(ix)), "&Play");
    EXPECT_EQ(bar->GetMenuLabel(size_t(ix) - 1), "&Process");
    EXPECT_EQ(bar->GetMenuLabel(size_t(ix) + 1), "&Options");
    wxMenu *menu = bar->GetMenu(size_t(ix));
    EXPECT_EQ(menu, m_play->m_menu);
    ASSERT_EQ(menu->GetMenuItemCount(), 5u);
    EXPECT_EQ(menu->FindItemByPosition(0)->GetId(), ID_PLAY__PLAY);
    EXPECT_EQ(menu->FindItemByPosition(0)->GetItemLabel(), "&Play from cursor\tSpace");
    EXPECT_EQ(menu->FindItemByPosition(1)->GetId(), ID_PLAY__STOP);
    EXPECT_EQ(menu->FindItemByPosition(1)->GetItemLabel(), "&Stop\tEsc");
    EXPECT_EQ(menu->FindItemByPosition(2)->GetId(), ID_PLAY__SELECTION);
    EXPECT_EQ(menu->FindItemByPosition(2)->GetItemLabel(), "Play s&election");
    EXPECT_TRUE(menu->FindItemByPosition(3)->IsSeparator());
    EXPECT_EQ(menu->FindItemByPosition(4)->GetId(), ID_PLAY__FOLLOW);
    EXPECT_TRUE(menu->FindItemByPosition(4)->IsCheckable());
    const struct
    {
        int id, key;
    } keys[] = {{ID_PLAY__PLAY, WXK_SPACE}, {ID_PLAY__STOP, WXK_ESCAPE}};
    for (const auto &key : keys)
    {
        std::unique_ptr<wxAcceleratorEntry> accel(bar->FindItem(key.id)->GetAccel());
        ASSERT_TRUE(accel);
        EXPECT_EQ(accel->GetFlags(), wxACCEL_NORMAL);
        EXPECT_EQ(accel->GetKeyCode(), key.key);
    }
    EXPECT_EQ(bar->FindItem(ID_OPTIONS__PLAYBACK)->GetItemLabel(), "&Playback...");
    EXPECT_EQ(bar->FindItem(ID_OPTIONS__PLAYBACK)->GetMenu(), m_frame->m_menu_options.m_menu);
}

TEST_F(PlaybackMenuAndOptions, TheOptionsChooseTheDeviceFromTheListAndAreKept)
{
    // A second output beside the default one, writing into a file of its own.
    Alsa_ConfigurePaced(Alsa_FilePcm("kelvoran_test", Path("named.raw")));
    Frame_Start();
    // A first start stores the defaults: the default output, following.
    wxConfigBase *config = wxConfigBase::Get();
    EXPECT_TRUE(config->HasEntry("/Playback/device"));
    EXPECT_EQ(config->Read("/Playback/device", "x"), "");
    EXPECT_TRUE(config->ReadBool("/Playback/follow", false));

    std::vector<std::string> listed;
    {
        DialogResponder responder;
        responder.Expect([&](wxDialog *dialog) {
            auto *playback = dynamic_cast<DialogPlayback *>(dialog);
            EXPECT_NE(playback, nullptr);
            if (!playback)
                return int(wxID_CANCEL);
            EXPECT_EQ(playback->GetTitle(), "Playback");
            for (unsigned i = 0; i < playback->m_choice_device->GetCount(); ++i)
                listed.push_back(playback->m_choice_device->GetString(i).utf8_string());
            EXPECT_EQ(playback->m_choice_device->GetSelection(), 0);
            EXPECT_TRUE(playback->m_check_follow->GetValue());
            const int named = playback->m_choice_device->FindString("kelvoran_test");
            EXPECT_NE(named, wxNOT_FOUND);
            Choice_Select(playback->m_choice_device, named);
            playback->m_check_follow->SetValue(false);
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            ok.SetEventObject(playback->FindWindow(wxID_OK));
            playback->ProcessWindowEvent(ok);
            return int(wxID_OK);
        });
        ASSERT_TRUE(m_frame->ProcessCommand(ID_OPTIONS__PLAYBACK));
    }
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed[0], "Default");
    EXPECT_NE(std::find(listed.begin(), listed.end(), "default"), listed.end());
    EXPECT_EQ(m_play->m_device, "kelvoran_test");
    EXPECT_FALSE(m_play->m_follow);
    EXPECT_FALSE(m_play->m_item_follow->IsChecked());

    ASSERT_TRUE(m_frame->ProcessCommand(ID_PLAY__PLAY));
    EXPECT_TRUE(m_play->IsPlaying());
    EXPECT_EQ(m_play->m_output.DeviceName_Get(), "kelvoran_test");
    m_frame->ProcessCommand(ID_PLAY__STOP);
    EXPECT_GT(std::ifstream(Path("named.raw"), std::ios::binary | std::ios::ate).tellg(), 0);

    // Kept at the end, read at the next start; a cancelled dialog changes nothing.
    Frame_Stop();
    EXPECT_EQ(config->Read("/Playback/device", ""), "kelvoran_test");
    EXPECT_FALSE(config->ReadBool("/Playback/follow", true));
    Frame_Start();
    EXPECT_EQ(m_play->m_device, "kelvoran_test");
    EXPECT_FALSE(m_play->m_follow);
    EXPECT_FALSE(m_play->m_item_follow->IsChecked());
    {
        DialogResponder responder;
        responder.Expect([&](wxDialog *dialog) {
            auto *playback = dynamic_cast<DialogPlayback *>(dialog);
            EXPECT_NE(playback, nullptr);
            if (playback)
            {
                EXPECT_EQ(playback->m_choice_device->GetStringSelection(), "kelvoran_test");
                EXPECT_FALSE(playback->m_check_follow->GetValue());
                Choice_Select(playback->m_choice_device, 0);
            }
            return int(wxID_CANCEL);
        });
        ASSERT_TRUE(m_frame->ProcessCommand(ID_OPTIONS__PLAYBACK));
    }
    EXPECT_EQ(m_play->m_device, "kelvoran_test");
}

// A stored device that is not there now stays in the list, so "Ok" keeps it.
TEST(DialogPlayback, ListsTheDefaultFirstAndKeepsAMissingStoredDevice)
{
    auto *frame = new wxFrame(nullptr, wxID_ANY, "dialog test");
    {
        DialogPlayback dialog(frame, {"default", "hw:0,0"}, "usb_gone", true);
        std::vector<std::string> listed;
        for (unsigned i = 0; i < dialog.m_choice_device->GetCount(); ++i)
            listed.push_back(dialog.m_choice_device->GetString(i).utf8_string());
        EXPECT_EQ(listed, (std::vector<std::string>{"Default", "default", "hw:0,0", "usb_gone"}));
        EXPECT_EQ(dialog.m_choice_device->GetSelection(), 3);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog.ProcessWindowEvent(ok);
        EXPECT_EQ(dialog.m_device, "usb_gone");
        Choice_Select(dialog.m_choice_device, 0);
        dialog.ProcessWindowEvent(ok);
        EXPECT_EQ(dialog.m_device, "");
        EXPECT_TRUE(dialog.m_follow);
    }
    {
        // Nothing listed (the audio library did not start): the default output only.
        DialogPlayback dialog(frame, {}, "", false);
        EXPECT_EQ(dialog.m_choice_device->GetCount(), 1u);
        EXPECT_EQ(dialog.m_choice_device->GetString(0), "Default");
        EXPECT_FALSE(dialog.m_check_follow->GetValue());
    }
    frame->Destroy();
    wxTheApp->ProcessIdle();
}
