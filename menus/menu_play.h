#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <wx/event.h>
#include <wx/timer.h>

#include "audio/audio_output.h"

class MainWindow;
class Project;
class Wave;
class wxMenu;
class wxMenuItem;

constexpr int ID_PLAY__PLAY = 6200;
constexpr int ID_PLAY__STOP = 6201;
constexpr int ID_PLAY__SELECTION = 6202;
constexpr int ID_PLAY__FOLLOW = 6203;

// How often the position line and the play time move while playing, in
// milliseconds: about 30 times a second.
constexpr int MENU_PLAY__TIMER_MS = 33;

// The "&Play" menu and playback itself: Space plays the waves to play from the
// cursor and stops them again, Escape stops (while nothing plays it lets go of
// the display's time range). It owns the sound output for the
// whole run and the timer that polls it, moves the display's position line,
// writes the play time into the status bar and sees the end. It also keeps the
// playback settings ("/Playback": "device", "follow") and runs the Options >
// Playback dialog. Its commands are bound on the frame. Space and Escape come
// through the frame's key hook, before any pane sees them, so they work whichever
// pane has the focus: as menu accelerators they would not (the toolkit's input
// method takes every key that types a character before an accelerator could, and
// the log takes Escape). The menu labels only name them.
//
// The device reads the waves' samples in place, holding them, so no change can
// free what it reads; every command still stops playback first (the frame does so
// when the commands say a change comes), so that what plays is what the waves hold.
class Menu_Play : public wxEvtHandler
{
public:
    Menu_Play(MainWindow &main, Project &project);
    ~Menu_Play() override;

    // Fills the menu and binds the commands (also Options > Playback) on the frame.
    void Create();
    // "/Playback" "device" (empty: the system's default output) and "follow"
    // (default on); nothing once the configuration has been deleted.
    void Config_Load();
    void Config_Save();

    // The selected waves; else every wave of the marked files; else all waves;
    // in the project's order, each once, those with no samples or rate left out.
    std::vector<Wave *> Waves_ToPlay() const;
    // Plays the waves to play from the cursor, on the chosen device. The start is
    // the cursor's moment as a sample index of the first wave. With the time range
    // set, from the range's start to its end instead; the cursor stays where it
    // is. False (with the reason in the log) when nothing plays.
    bool Play();
    // Ends playback at once and takes the position line and the play time away;
    // the cursor stays. Nothing happens when nothing plays.
    void Stop();
    bool IsPlaying() const { return m_output.IsPlaying(); }

    // Shows the Options > Playback dialog and takes its settings on "Ok".
    void Options_Show();

    wxMenu *m_menu; // owned by the menu bar once appended
    Project &m_project;
    MainWindow &m_main;
    wxMenuItem *m_item_follow = nullptr;
    AudioOutput m_output;
    wxTimer m_timer;
    std::string m_device; // the output device's name; empty for the default
    bool m_follow = true;

private:
    // The position line and the play time at the position being heard.
    void Position_Show();
    // The play time into its status field.
    void Status_Write(const std::string &text);
    // After the stream has gone: no line, no play time, no timer.
    void Playback_Ended();

    // Space before any pane sees it, unless the focus is in a field that types text.
    void OnCharHook(wxKeyEvent &event);
    void OnPlay(wxCommandEvent &event);
    void OnStop(wxCommandEvent &event);
    void OnFollow(wxCommandEvent &event);
    void OnOptionsPlayback(wxCommandEvent &event);
    void OnTimer(wxTimerEvent &event);

    // Where playback started (the cursor's moment and the first wave's sample under
    // it) and that wave's rate: they turn the position into a moment. A rate of 0
    // while nothing plays.
    int64_t m_moment_start = 0;
    uint64_t m_sample_start = 0;
    uint32_t m_sample_rate = 0;
};
