#include "dialogs/alert_sound.h"

#include <memory>
#include <utility>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/module.h>
#include <wx/sound.h>
#include <wx/utils.h>

namespace {

std::unique_ptr<wxSound> g_alert_sound;
AlertSoundHook g_alert_sound_hook;

} // namespace

bool AlertSound_Load(const wxString &file_name)
{
    g_alert_sound.reset();
    if (!wxFileName::FileExists(file_name))
        return false;
    // The toolkit logs an unreadable file; the alert stays silent instead.
    wxLogNull no_log;
    auto sound = std::make_unique<wxSound>();
    if (!sound->Create(file_name) || !sound->IsOk())
        return false;
    g_alert_sound = std::move(sound);
    return true;
}

void AlertSound_Free()
{
    g_alert_sound.reset();
}

bool AlertSound_IsLoaded()
{
    return g_alert_sound != nullptr;
}

AlertSoundWay AlertSound_Play()
{
    if (g_alert_sound_hook)
    {
        g_alert_sound_hook();
        return AlertSoundWay::Hook;
    }
    if (!g_alert_sound)
    {
        wxBell();
        return AlertSoundWay::Bell;
    }
    wxLogNull no_log;
    if (g_alert_sound->Play(wxSOUND_ASYNC))
        return AlertSoundWay::Sound;
    // A sound that cannot be played (no sound device) is as good as none.
    wxBell();
    return AlertSoundWay::Bell;
}

AlertSoundHook AlertSound_HookSet(AlertSoundHook hook)
{
    return std::exchange(g_alert_sound_hook, std::move(hook));
}

namespace {

// Loads the sound when the toolkit starts and frees it before the toolkit goes.
class AlertSoundModule : public wxModule
{
public:
    bool OnInit() override
    {
        AlertSound_Load(ALERT_SOUND__FILE_NAME);
        return true;
    }
    void OnExit() override { AlertSound_Free(); }

private:
    wxDECLARE_DYNAMIC_CLASS(AlertSoundModule);
};

wxIMPLEMENT_DYNAMIC_CLASS(AlertSoundModule, wxModule);

} // namespace
