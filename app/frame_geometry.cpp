/*
 * Restores a frame's stored geometry, holds it there through the events of its first showing, and
 * afterwards tracks it for saving. Config_Load fills the geometry fields and places the frame; the
 * first show starts a one-shot timer. Until that timer fires, size and move events lead to
 * Restore, which puts the frame back from the fields; later they write the fields instead.
 * Config_Load therefore has to run before the frame is shown.
 */
#include "app/frame_geometry.h"

#include <wx/config.h>
#include <wx/display.h>
#include <wx/frame.h>

#include "base/message.h"

namespace {

// How long after the first show the frame keeps to its restored geometry, and how
// often it puts itself back meanwhile (a window manager that insists wins).
constexpr int FRAME__GEOMETRY_SETTLE_MS = 400;
constexpr int FRAME__GEOMETRY_RESTORES_MAX = 4;

} // namespace

FrameGeometry::FrameGeometry(wxFrame &frame, std::function<void()> settled)
    : m_frame(frame), m_settled_listener(std::move(settled))
{
    // The frame's own handlers see these events too: each handler here skips.
    frame.Bind(wxEVT_SIZE, &FrameGeometry::OnSize, this);
    frame.Bind(wxEVT_MOVE, &FrameGeometry::OnMove, this);
    frame.Bind(wxEVT_MAXIMIZE, &FrameGeometry::OnMaximize, this);
    frame.Bind(wxEVT_SHOW, &FrameGeometry::OnShow, this);
    // SetOwner gives the timer its id, so it comes before the Bind that filters on GetId.
    m_timer.SetOwner(&frame);
    frame.Bind(wxEVT_TIMER, &FrameGeometry::OnSettled, this, m_timer.GetId());
}

FrameGeometry::~FrameGeometry()
{
    // The frame outlives this part of it by its own destruction, which still has events.
    m_timer.Stop();
    // Unbind finds a handler only by the same event, method, object and id that were given to
    // Bind.
    m_frame.Unbind(wxEVT_SIZE, &FrameGeometry::OnSize, this);
    m_frame.Unbind(wxEVT_MOVE, &FrameGeometry::OnMove, this);
    m_frame.Unbind(wxEVT_MAXIMIZE, &FrameGeometry::OnMaximize, this);
    m_frame.Unbind(wxEVT_SHOW, &FrameGeometry::OnShow, this);
    m_frame.Unbind(wxEVT_TIMER, &FrameGeometry::OnSettled, this, m_timer.GetId());
}

void FrameGeometry::Config_Load(wxConfigBase *config)
{
    bool maximized = false;
    int32_t x = 100;
    int32_t y = 100;
    int32_t w = 800;
    int32_t h = 570;
    if (config)
    {
        config->SetPath("/Window");
        maximized = config->ReadLong("Maximized", 0) != 0;
        x = int32_t(config->ReadLong("x", 100));
        y = int32_t(config->ReadLong("y", 100));
        w = int32_t(config->ReadLong("w", 800));
        h = int32_t(config->ReadLong("h", 570));
    }
    Position_Check(x, y);

    m_x = x;
    m_y = y;
    m_w = w;
    m_h = h;
    m_maximized = maximized;
    // Kept apart from m_maximized, which a size or move event between settling and Maximize would
    // overwrite with false.
    m_maximize_when_settled = maximized;
    m_frame.Move(x, y);
    m_frame.SetSize(w, h);
}

void FrameGeometry::Config_Save(wxConfigBase &config) const
{
    // While the frame is maximized the fields still hold its last normal geometry; before it has
    // settled they hold what was loaded, so an early close writes that back.
    config.SetPath("/Window");
    config.Write("Maximized", long(m_maximized ? 1 : 0));
    config.Write("x", long(m_x));
    config.Write("y", long(m_y));
    config.Write("w", long(m_w));
    config.Write("h", long(m_h));
}

void FrameGeometry::Position_Check(int32_t &x, int32_t &y) const
{
    int display_ix = wxDisplay::GetFromWindow(&m_frame);
    if (display_ix == wxNOT_FOUND)
        display_ix = 0;
    const wxRect area = wxDisplay(unsigned(display_ix)).GetClientArea();

    // The cast turns a negative position into a huge one, so a single comparison catches both
    // ends: -5 becomes 4294967291 and is reset to 0.
    if (uint32_t(x) >= 1000000)
    {
        Message_Warning("window pos x %d is out of sane; resetting to 0", x);
        x = 0;
    }
    if (uint32_t(y) >= 1000000)
    {
        Message_Warning("window pos y %d is out of sane; resetting to 0", y);
        y = 0;
    }
    // One past the last visible column: with an area from 0 and 1920 wide, 1919 stays and 2000
    // becomes 1820.
    const int32_t right = area.x + area.width;
    if (x >= right)
    {
        Message_Notify("window pos x %d is outside of screen %d; resetting to %u", x, right, unsigned(right - 100));
        x = right - 100;
    }
    const int32_t bottom = area.y + area.height;
    if (y >= bottom)
    {
        Message_Notify("window pos y %d is outside of screen %d; resetting to %u", y, bottom, unsigned(bottom - 100));
        y = bottom - 100;
    }
}

void FrameGeometry::OnSize(wxSizeEvent &event)
{
    event.Skip();
    if (!m_settled)
    {
        Restore();
        return;
    }
    // Read first, so that the size of a maximized frame never replaces the normal one.
    m_maximized = m_frame.IsMaximized();
    if (!m_maximized)
    {
        m_w = event.GetSize().x;
        m_h = event.GetSize().y;
    }
}

void FrameGeometry::OnMove(wxMoveEvent &event)
{
    event.Skip();
    if (!m_settled)
    {
        Restore();
        return;
    }
    m_maximized = m_frame.IsMaximized();
    if (!m_maximized)
    {
        const wxPoint position = m_frame.GetPosition();
        m_x = position.x;
        m_y = position.y;
    }
}

void FrameGeometry::OnMaximize(wxMaximizeEvent &event)
{
    // GTK reports the window state apart from the geometry, and may do so after the
    // last size event.
    if (m_settled)
        m_maximized = m_frame.IsMaximized();
    event.Skip();
}

void FrameGeometry::OnShow(wxShowEvent &event)
{
    event.Skip();
    if (event.IsShown() && !m_settled && !m_timer.IsRunning())
        m_timer.StartOnce(FRAME__GEOMETRY_SETTLE_MS);
}

void FrameGeometry::Restore()
{
    if (!m_frame.IsShown() || m_restore_pending || m_restores >= FRAME__GEOMETRY_RESTORES_MAX)
        return;
    // Already in place: the events of a successful SetSize end here and use up no further attempt.
    if (m_frame.GetPosition() == wxPoint(m_x, m_y) && m_frame.GetSize() == wxSize(m_w, m_h))
        return;
    // After the event: the toolkit then knows where the window manager put the frame.
    m_restore_pending = true;
    m_frame.CallAfter([this] {
        // Cleared before SetSize, whose own events may need to queue the next attempt.
        m_restore_pending = false;
        ++m_restores;
        m_frame.SetSize(m_x, m_y, m_w, m_h);
    });
}

void FrameGeometry::OnSettled(wxTimerEvent &)
{
    // Set before the listener runs, so that size changes it causes are recorded and not undone,
    // and work it passes to WhenSettled skips the list walked below.
    m_settled = true;
    if (m_settled_listener)
        m_settled_listener();
    if (m_maximize_when_settled)
        m_frame.Maximize(true);
    for (std::function<void()> &work : m_when_settled)
        m_frame.CallAfter(std::move(work));
    m_when_settled.clear();
}

void FrameGeometry::WhenSettled(std::function<void()> work)
{
    if (m_settled)
        m_frame.CallAfter(std::move(work));
    else
        m_when_settled.push_back(std::move(work));
}
