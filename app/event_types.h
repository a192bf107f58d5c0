#pragma once

#include <wx/event.h>

// The program's own notification events. They are command events, so they travel
// from the sender up through its parents until a handler takes them.

// Waves or file marks changed: the frame has the display lay itself out again and repaints.
wxDECLARE_EVENT(EVENT_TYPE__DISPLAY_UPDATE, wxCommandEvent);
// Carries, as its integer value, the type of an event the frame sends on to the files panel.
wxDECLARE_EVENT(EVENT_TYPE__FORWARD_TO_WINDOW_FILES, wxCommandEvent);
// Clears every file mark; handled by the files panel.
wxDECLARE_EVENT(EVENT_TYPE__FILES_UNSELECT, wxCommandEvent);
// Waves are about to change or go (processing, samples inserted or removed, waves
// taken out of a file, a file closed): the frame stops playback first, so the
// device never reads samples that are being replaced or freed. Sent before the
// change, up from the window that makes it.
wxDECLARE_EVENT(EVENT_TYPE__WAVES_CHANGING, wxCommandEvent);
