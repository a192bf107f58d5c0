#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <wx/timer.h>

class wxConfigBase;
class wxFrame;
class wxMaximizeEvent;
class wxMoveEvent;
class wxShowEvent;
class wxSizeEvent;
class wxTimerEvent;

// Where the frame stands, its size and whether it is maximized: read from
// "/Window" ("x", "y", "w", "h", "Maximized") at start, followed as the user and
// the window manager move and resize it, written back at the end.
//
// A window manager places a newly shown window where it likes (openbox: at
// (0, 0)) and passes it through a few tiny sizes on the way. For a short while
// after the frame is first shown it keeps going back to the restored geometry
// and records nothing; then it maximizes if it was stored maximized, so that
// un-maximizing returns to that geometry.
class FrameGeometry
{
public:
    // Follows `frame`'s size, move, maximize and show events from now on.
    // `settled` runs once the frame has settled, before it maximizes.
    FrameGeometry(wxFrame &frame, std::function<void()> settled);
    ~FrameGeometry();
    FrameGeometry(const FrameGeometry &) = delete;
    FrameGeometry &operator=(const FrameGeometry &) = delete;

    // Reads the stored geometry (defaults without a configuration), checks that it
    // is on a screen and puts the frame there.
    void Config_Load(wxConfigBase *config);
    void Config_Save(wxConfigBase &config) const;

    // Moves a restored position that lies far off back onto the display that holds
    // the frame now, with a message.
    void Position_Check(int32_t &x, int32_t &y) const;
    // True once the frame stands where it was restored to and records the user's
    // moves and resizes (and those of the window manager).
    bool IsSettled() const { return m_settled; }
    // Runs `work` from the event loop once the frame has settled.
    void WhenSettled(std::function<void()> work);

    // The frame's geometry when not maximized, and whether it is.
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_w = 0;
    int32_t m_h = 0;
    bool m_maximized = false;

private:
    void OnSize(wxSizeEvent &event);
    void OnMove(wxMoveEvent &event);
    void OnMaximize(wxMaximizeEvent &event);
    void OnShow(wxShowEvent &event);
    void OnSettled(wxTimerEvent &event);
    // Puts the frame back at m_x, m_y, m_w, m_h while it settles.
    void Restore();

    wxFrame &m_frame;
    std::function<void()> m_settled_listener;
    wxTimer m_timer;
    bool m_settled = false;
    bool m_restore_pending = false;
    int m_restores = 0;
    bool m_maximize_when_settled = false;
    std::vector<std::function<void()>> m_when_settled;
};
