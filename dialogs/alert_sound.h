#pragma once

#include <functional>

#include <wx/string.h>

// The short alert the dialogs play when a button cannot work with the values at
// hand, or "Ok" is refused. One process-wide sound, loaded at start-up from a file
// looked up by its bare name in the working directory; when the file is not there
// (it belongs to another platform) nothing is reported and the toolkit's bell
// rings in its place.

constexpr const char *ALERT_SOUND__FILE_NAME = "Windows XP Ding.wav";

// Replaces the loaded sound (a missing or unreadable file leaves none, silently);
// true when a sound was loaded.
bool AlertSound_Load(const wxString &file_name);
void AlertSound_Free();
bool AlertSound_IsLoaded();

// How an alert was given.
enum class AlertSoundWay
{
    Hook,  // the installed hook was called instead
    Sound, // the loaded sound plays
    Bell,  // no sound is loaded: the toolkit's bell
};

// Plays the sound asynchronously, or rings the bell without one; calls the
// installed hook instead of either.
AlertSoundWay AlertSound_Play();

// Tests count the alerts through this; an empty function restores playing.
using AlertSoundHook = std::function<void()>;
AlertSoundHook AlertSound_HookSet(AlertSoundHook hook);
