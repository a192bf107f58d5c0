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
