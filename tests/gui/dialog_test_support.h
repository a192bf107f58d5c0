#pragma once

#include <functional>
#include <memory>
#include <string>

#include <wx/colour.h>
#include <wx/modalhook.h>
#include <wx/string.h>

#include "dialogs/alert_sound.h"

class wxDialog;
class wxTextCtrl;
class wxWindow;

// Runs `script` inside the modal loop of every dialog shown while it lives, then
// cancels whatever the script left open, as a test failure: no dialog stays open.
class ModalScript : public wxModalDialogHook
{
public:
    using Script = std::function<void(wxDialog *dialog)>;

    explicit ModalScript(Script script);
    ~ModalScript() override;

    int Shown() const { return m_state->shown; }
    // True while a script is in place: the dialogs it lets run are expected.
    static bool IsAnyLive() { return s_live > 0; }

protected:
    int Enter(wxDialog *dialog) override;
    void Exit(wxDialog *dialog) override;

private:
    // Shared with the queued calls, which may outlive the hook.
    struct State
    {
        Script script;
        wxDialog *open = nullptr;
        int shown = 0;
    };
    static void Script_RunWhenModal(const std::shared_ptr<State> &state, wxDialog *dialog);

    std::shared_ptr<State> m_state;
    static int s_live;
};

// Counts the alert sounds instead of playing them.
class AlertCount
{
public:
    AlertCount();
    ~AlertCount();
    AlertCount(const AlertCount &) = delete;
    AlertCount &operator=(const AlertCount &) = delete;

    int m_played = 0;

private:
    AlertSoundHook m_previous;
};

// A click as the button would send it: from the button, up to its dialog.
void Button_Click(wxWindow *parent, int id);
// Types into a field the way the user would: the text-changed event follows.
void Text_Type(wxTextCtrl *ctrl, const wxString &text);

std::string Colour_Text(const wxColour &colour);
