#pragma once

#include <cstdint>
#include <functional>

#include <wx/string.h>

#include "base/progress.h"

class wxGauge;
class wxProgressDialog;
class wxWindow;

// How long a command runs before it shows that it is busy.
constexpr int64_t PROGRESS_GUI__DELAY_MS = 500;
// At most one update of the dialog or gauge (and one repaint) per this time.
constexpr int64_t PROGRESS_GUI__UPDATE_MS = 50;
// The range of the dialog's and the status bar's gauge.
constexpr int PROGRESS_GUI__RANGE = 1000;

// The progress of one long command, installed as the core's progress while it
// lives. For the first half second nothing shows, so a quick command never
// flashes a window. After that a busy cursor, and either
// - a progress dialog with Cancel, for work that may stop (loading, saving): the
//   rest of the program is disabled while it shows, and a press on Cancel makes
//   the next report answer false; or
// - a gauge over the last field of the status bar, for processing, which never
//   stops half-way through changing a wave's samples.
// Every update lets the windows repaint (no user input reaches them).
class ProgressGui final : public Progress
{
public:
    ProgressGui(wxWindow *parent, const wxString &title, bool can_cancel);
    // Removes the dialog or gauge and the busy cursor, and installs the previous progress again.
    ~ProgressGui() override;
    ProgressGui(const ProgressGui &) = delete;
    ProgressGui &operator=(const ProgressGui &) = delete;

    // The dialog's line under its title: what is being worked on.
    void Text_Set(const wxString &text);
    bool Report(uint64_t done, uint64_t total) override;

    bool IsCancelled() const { return m_is_cancelled; }
    // The busy cursor and the dialog or gauge show.
    bool IsShown() const { return m_is_shown; }
    wxProgressDialog *Dialog_Get() const { return m_dialog; }
    wxGauge *Gauge_Get() const { return m_gauge; }

    // Milliseconds of a steady clock; tests put in their own (empty: the steady
    // clock). Returns the previous one.
    using Clock = std::function<int64_t()>;
    static Clock Clock_Set(Clock clock);

private:
    void Show();
    // Paint and size events only: the user's clicks and keys wait.
    static void Windows_Repaint();

    wxWindow *m_parent;
    wxString m_title;
    wxString m_text;
    bool m_can_cancel;
    bool m_is_shown = false;
    bool m_is_cancelled = false;
    int64_t m_start_ms;
    int64_t m_update_ms = 0;
    wxProgressDialog *m_dialog = nullptr;
    wxGauge *m_gauge = nullptr;
    Progress *m_previous;
};
