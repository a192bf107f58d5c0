#include "gui/progress_gui.h"

#include <algorithm>
#include <chrono>

#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/progdlg.h>
#include <wx/statusbr.h>
#include <wx/utils.h>


namespace {

ProgressGui::Clock &Clock_Get()
{
    static ProgressGui::Clock clock;
    return clock;
}

int64_t Clock_NowMs()
{
    if (Clock_Get())
        return Clock_Get()();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

ProgressGui::Clock ProgressGui::Clock_Set(Clock clock)
{
    std::swap(Clock_Get(), clock);
    return clock;
}

ProgressGui::ProgressGui(wxWindow *parent, const wxString &title, bool can_cancel)
    : m_parent(parent), m_title(title), m_can_cancel(can_cancel), m_start_ms(Clock_NowMs()),
      m_previous(Progress_Set(this))
{
}

ProgressGui::~ProgressGui()
{
    Progress_Set(m_previous);
    // The dialog gives the other windows back as it goes.
    delete m_dialog;
    if (m_gauge)
        m_gauge->Destroy();
    if (m_is_shown)
        wxEndBusyCursor();
}

void ProgressGui::Text_Set(const wxString &text)
{
    m_text = text;
}

void ProgressGui::Show()
{
    m_is_shown = true;
    wxBeginBusyCursor();
    if (m_can_cancel)
    {
        // Created only now: the dialog shows at once.
        m_dialog = new wxProgressDialog(m_title, m_text, PROGRESS_GUI__RANGE, m_parent,
                                        wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_SMOOTH);
        return;
    }
    // Over the last field of the window's status bar, which nothing else writes.
    const auto *frame = wxDynamicCast(wxGetTopLevelParent(m_parent), wxFrame);
    wxStatusBar *bar = frame ? frame->GetStatusBar() : nullptr;
    if (!bar)
        return;
    wxRect field;
    if (!bar->GetFieldRect(bar->GetFieldsCount() - 1, field))
        return;
    m_gauge = new wxGauge(bar, wxID_ANY, PROGRESS_GUI__RANGE, field.GetPosition(), field.GetSize(),
                          wxGA_HORIZONTAL | wxGA_SMOOTH, wxDefaultValidator, "progress");
}

bool ProgressGui::Report(uint64_t done, uint64_t total)
{
    if (m_is_cancelled)
        return false;
    const int64_t now = Clock_NowMs();
    if (!m_is_shown)
    {
        if (now - m_start_ms < PROGRESS_GUI__DELAY_MS)
            return true;
        Show();
    }
    else if (now - m_update_ms < PROGRESS_GUI__UPDATE_MS)
        return true;
    m_update_ms = now;

    // Never the full range: the dialog would finish and wait to be closed.
    const double fraction = total ? static_cast<double>(std::min(done, total)) / static_cast<double>(total) : 0.0;
    const int value = std::min(static_cast<int>(fraction * PROGRESS_GUI__RANGE), PROGRESS_GUI__RANGE - 1);
    if (m_dialog)
    {
        // The dialog lets the windows repaint and takes the press on Cancel.
        if (!m_dialog->Update(value, m_text))
            m_is_cancelled = true;
        return !m_is_cancelled;
    }
    if (m_gauge)
        m_gauge->SetValue(value);
    Windows_Repaint();
    return true;
}

void ProgressGui::Windows_Repaint()
{
    if (wxEventLoopBase *loop = wxEventLoopBase::GetActive())
    {
        loop->YieldFor(wxEVT_CATEGORY_UI);
        return;
    }
    // Before the main loop runs (files named on the command line) there is none.
    wxEventLoop temporary;
    wxEventLoopActivator activate(&temporary);
    temporary.YieldFor(wxEVT_CATEGORY_UI);
}
