#pragma once

#include <functional>

#include <wx/string.h>

// The short alert the dialogs play when a button cannot work with the values at
// hand. One process-wide sound, loaded at start-up from a file looked up by its
// bare name in the working directory; when the file is not there the alert is
// silent and nothing is reported. No other sound stands in for it.

constexpr const char *ALERT_SOUND__FILE_NAME = "Windows XP Ding.wav";

// Replaces the loaded sound (a missing or unreadable file leaves none, silently);
// true when a sound was loaded.
bool AlertSound_Load(const wxString &file_name);
void AlertSound_Free();
bool AlertSound_IsLoaded();

// Plays asynchronously, or calls the installed hook instead.
void AlertSound_Play();

// Tests count the alerts through this; an empty function restores playing.
using AlertSoundHook = std::function<void()>;
AlertSoundHook AlertSound_HookSet(AlertSoundHook hook);
