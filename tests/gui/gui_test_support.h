#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/string.h>

class Frame;
class wxFrame;
class wxWindow;
class wxDialog;

// Runs the toolkit's pending work until `done` holds, for a bounded number of
// rounds (X answers come in asynchronously). True when `done` held.
bool Events_FlushUntil(const std::function<bool()> &done);
// A few rounds of pending work, for changes that have no condition to wait on.
void Events_Flush();
// Runs the toolkit's pending work until `done` holds, for at most ten seconds (the
// sanitized build on a busy machine is slow). True when `done` held.
bool Events_WaitUntil(const std::function<bool()> &done);
// The key typed on the keyboard while `window` of `frame` has the focus, through
// the X server, so that the frame's key hook, the menu accelerators and the
// pane's own keys take part; returns once the key's release has been dealt with.
void Key_Type(wxFrame *frame, wxWindow *window, int key, int modifiers = 0);

// Answers modal dialogs in the order they are expected. Each answer gets the
// dialog and returns the id the dialog's ShowModal returns. An unexpected dialog
// fails the test and is cancelled, so no test ever waits for a click.
class DialogResponder : public wxModalDialogHook
{
public:
    using Answer = std::function<int(wxDialog *dialog)>;

    DialogResponder();
    ~DialogResponder() override;

    void Expect(Answer answer) { m_answers.push_back(std::move(answer)); }
    int Shown() const { return m_shown; }

protected:
    int Enter(wxDialog *dialog) override;
    void Exit(wxDialog *dialog) override;

private:
    std::deque<Answer> m_answers;
    int m_shown = 0;
};

// Chooses the file `name` in `dir` in the open chooser and presses OK.
DialogResponder::Answer Chooser_Pick(const std::string &dir, const wxString &name);
// Gives the save chooser the name `name` in `dir` and presses OK; checks the chooser is
// the save chooser, with `wildcard_expected` when one is given.
DialogResponder::Answer Chooser_SaveAs(const std::string &dir, const wxString &name,
                                       const wxString &wildcard_expected = wxString());
DialogResponder::Answer Chooser_Cancel();

// Records what goes through the toolkit's log while it lives.
class LogCapture : public wxLog
{
public:
    struct Record
    {
        wxLogLevel level;
        wxString text;
    };

    LogCapture();
    ~LogCapture() override;

    std::vector<Record> m_records;

protected:
    void DoLogRecord(wxLogLevel level, const wxString &msg, const wxLogRecordInfo &info) override;

private:
    wxLog *m_previous;
};

// Runs `body` in a forked child with its standard output captured; the child
// must not touch the display (it shares the parent's connection).
struct ChildResult
{
    bool exited = false;
    int exit_status = -1;
    std::string output;
};
ChildResult Child_Run(const std::function<void()> &body);

// Empties the configuration (creating it again after a deletion) with recording
// of defaults on, as at a first start.
void Config_Reset();
// The configuration file the program uses.
wxString Config_GetFileName();

// Whether a window manager runs on the display (scripts/with_display.sh --wm says
// so): without one nothing maximizes a window or places it.
bool Display_HasWindowManager();

// A fresh main frame, shown and settled at its restored geometry, with its pending work done.
Frame *Frame_CreateShown();
// Destroys a frame now, as closing it does.
void Frame_Destroy(Frame *frame);

// A temporary directory removed with the object.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    const std::string &Path() const { return m_path; }
    // Writes `size` bytes made by `byte_at` into the file `name`; returns its full path.
    std::string File_Write(const std::string &name, size_t size,
                           const std::function<unsigned char(size_t)> &byte_at = nullptr) const;

private:
    std::string m_path;
};
