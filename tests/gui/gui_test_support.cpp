/*
 * Gives GUI tests the means to pump the wxWidgets event loop, type keys, answer modal dialogs,
 * capture log output and standard output, and set up frames, configuration and scratch files. The
 * event helpers go through wxTheApp, so the application object must exist first, and key typing,
 * frame creation and the chooser answers all wait by means of them. Answers queued in a
 * DialogResponder run from inside ShowModal, first in first out, so a test queues them before it
 * triggers the dialog.
 */
#include "gui_test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/fileconf.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "app/frame.h"
#include "gui/help.h"

bool Events_FlushUntil(const std::function<bool()> &done)
{
    // Rounds 0 to 20 run back to back and the 379 after them sleep 2 ms each, so a condition that
    // never holds costs at least about 0.76 s.
    for (int round = 0; round < 400; ++round)
    {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        if (done())
            return true;
        // X replies arrive asynchronously; give the server a moment.
        if (round > 20)
            wxMilliSleep(2);
    }
    return done();
}

void Events_Flush()
{
    for (int round = 0; round < 10; ++round)
    {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

bool Events_WaitUntil(const std::function<bool()> &done)
{
    // The limit is checked only between flushes, so one slow event handler can overrun it.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < give_up)
    {
        Events_Flush();
        wxMilliSleep(2);
    }
    return done();
}

void Key_Type(wxFrame *frame, wxWindow *window, int key, int modifiers)
{
    frame->Raise();
    window->SetFocus();
    // A fatal assertion leaves only this function: the failure is recorded and no key is sent, but
    // the calling test runs on.
    ASSERT_TRUE(Events_WaitUntil([window] { return wxWindow::FindFocus() == window; }))
        << "the focus never reached " << window->GetName();
    int releases = 0;
    const auto count = [&releases](wxKeyEvent &event) {
        ++releases;
        event.Skip();
    };
    window->Bind(wxEVT_KEY_UP, count);
    wxUIActionSimulator().Char(key, modifiers);
    EXPECT_TRUE(Events_WaitUntil([&releases] { return releases > 0; })) << "the key never arrived";
    // The handler refers to the local `releases`, so it must go before the function returns, even
    // after a timeout. wx matches functors by address, hence the named `count` in both calls.
    window->Unbind(wxEVT_KEY_UP, count);
    Events_Flush();
}

DialogResponder::DialogResponder()
{
    Register();
}

DialogResponder::~DialogResponder()
{
    Unregister();
    EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " expected dialog(s) never shown";
}

int DialogResponder::Enter(wxDialog *dialog)
{
    // Unexpected dialogs count too, so Shown() being 0 proves that no dialog came at all.
    ++m_shown;
    if (m_answers.empty())
    {
        ADD_FAILURE() << "unexpected modal dialog \"" << dialog->GetTitle() << "\"";
        return wxID_CANCEL;
    }
    // The answer leaves the queue before it runs, so a dialog opened by the answer itself would
    // get the next one. It must not return wxID_NONE, which tells wx to show the dialog for real.
    Answer answer = std::move(m_answers.front());
    m_answers.pop_front();
    return answer(dialog);
}

void DialogResponder::Exit(wxDialog *)
{
}

// Each capture puts back the target it replaced, so nested captures must end in the reverse of the
// order they began.
LogCapture::LogCapture() : m_previous(wxLog::SetActiveTarget(this))
{
}

LogCapture::~LogCapture()
{
    wxLog::SetActiveTarget(m_previous);
}

void LogCapture::DoLogRecord(wxLogLevel level, const wxString &msg, const wxLogRecordInfo &)
{
    m_records.push_back({level, msg});
}

ChildResult Child_Run(const std::function<void()> &body)
{
    ChildResult result;
    int fds[2];
    if (pipe(fds) != 0)
        return result;
    // Text still buffered here would be copied by the fork and turn up in the child's captured
    // output.
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0)
    {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        close(fds[1]);
        body();
        std::fflush(stdout);
        // Skips the exit handlers and static destructors inherited from the parent. It need not
        // flush stdio either, hence the flush before it.
        _Exit(0);
    }
    // While the parent holds a write end, the read loop would never see the end of the output.
    close(fds[1]);
    char buffer[4096];
    ssize_t got;
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, size_t(got));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exited = WIFEXITED(status);
    // A child killed by a signal gives -1, which no real exit status (0 to 255) can equal.
    result.exit_status = result.exited ? WEXITSTATUS(status) : -1;
    return result;
}

wxString Config_GetFileName()
{
    return wxFileConfig::GetLocalFileName(wxTheApp->GetAppName());
}

void Config_Reset()
{
    wxConfigBase *config = wxConfigBase::Get(false);
    if (!config)
    {
        // After a deletion the toolkit no longer creates one on demand.
        config = new wxFileConfig(wxTheApp->GetAppName(), wxTheApp->GetVendorName());
        wxConfigBase::Set(config);
        Help_ConfigUse(config);
    }
    config->DeleteAll();
    config->SetPath("/");
    config->SetRecordDefaults(true);
}

bool Display_HasWindowManager()
{
    const char *wm = std::getenv("KELVORAN_DISPLAY_WM");
    // A variable that is set but empty counts as no window manager.
    return wm && *wm;
}

Frame *Frame_CreateShown()
{
    Frame *frame = new Frame();
    frame->Show(true);
    // The results of both waits are ignored: a timeout does not fail here, and the test goes on
    // with the frame as it is.
    Events_FlushUntil([frame] { return frame->IsShownOnScreen(); });
    // A user meets the frame where it settled: placed, and maximized if stored so.
    Events_FlushUntil([frame] { return frame->m_geometry.IsSettled(); });
    Events_Flush();
    return frame;
}

void Frame_Destroy(Frame *frame)
{
    frame->Destroy();
    // Destroy only queues a top-level window for deletion; idle processing deletes it, and `frame`
    // dangles from here on.
    wxTheApp->ProcessIdle();
    Events_Flush();
}

TempDir::TempDir()
{
    char path[] = "/tmp/kelvoran-gui-files-XXXXXX";
    if (!mkdtemp(path))
        std::abort();
    m_path = path;
}

TempDir::~TempDir()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempDir::File_Write(const std::string &name, size_t size,
                                const std::function<unsigned char(size_t)> &byte_at) const
{
    const std::string path = m_path + "/" + name;
    std::ofstream out(path, std::ios::binary);
    // Without `byte_at`, byte i is i * 7 modulo 256: 0, 7, 14 and so on, with byte 37 wrapping to
    // 3 (259 - 256).
    for (size_t i = 0; i < size; ++i)
        out.put(char(byte_at ? byte_at(i) : (i * 7) & 0xFF));
    return path;
}

namespace {

// The desktop's chooser takes a path only once it has read the folder, which it
// does in the background: the answer waits for it as a user would.
bool FileDialog_PathSet(wxFileDialog *chooser, const wxString &path)
{
    chooser->SetPath(path);
    return Events_FlushUntil([chooser] {
        // GetPath is not meant for choosers that allow several files, so those are asked for their
        // list.
        if (chooser->HasFlag(wxFD_MULTIPLE))
        {
            wxArrayString paths;
            chooser->GetPaths(paths);
            return !paths.empty();
        }
        return !chooser->GetPath().empty();
    });
}

} // namespace

DialogResponder::Answer Chooser_Pick(const std::string &dir, const wxString &name)
{
    return [dir, name](wxDialog *dialog) -> int {
        auto *chooser = dynamic_cast<wxFileDialog *>(dialog);
        EXPECT_NE(chooser, nullptr);
        // EXPECT_NE does not stop the lambda, and ASSERT_NE cannot be used where a value is
        // returned, so null needs its own exit.
        if (!chooser)
            return wxID_CANCEL;
        EXPECT_EQ(chooser->GetMessage(), "Open and/or add files");
        EXPECT_TRUE(FileDialog_PathSet(chooser, dir + "/" + name));
        return wxID_OK;
    };
}

DialogResponder::Answer Chooser_SaveAs(const std::string &dir, const wxString &name,
                                       const wxString &wildcard_expected)
{
    return [dir, name, wildcard_expected](wxDialog *dialog) -> int {
        auto *chooser = dynamic_cast<wxFileDialog *>(dialog);
        EXPECT_NE(chooser, nullptr);
        if (!chooser)
            return wxID_CANCEL;
        EXPECT_EQ(chooser->GetMessage(), "Save file as ...");
        EXPECT_EQ(chooser->GetName(), "filedlg");
        EXPECT_TRUE(chooser->HasFlag(wxFD_SAVE));
        if (!wildcard_expected.empty())
        {
            EXPECT_EQ(chooser->GetWildcard(), wildcard_expected);
        }
        EXPECT_TRUE(FileDialog_PathSet(chooser, dir + "/" + name));
        return wxID_OK;
    };
}

DialogResponder::Answer Chooser_Cancel()
{
    return [](wxDialog *dialog) -> int {
        EXPECT_NE(dynamic_cast<wxFileDialog *>(dialog), nullptr);
        return wxID_CANCEL;
    };
}
