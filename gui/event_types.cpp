#include "gui/event_types.h"

// Allocated during static initialisation, before any window exists.
wxDEFINE_EVENT(EVENT_TYPE__DISPLAY_UPDATE, wxCommandEvent);
wxDEFINE_EVENT(EVENT_TYPE__FORWARD_TO_WINDOW_FILES, wxCommandEvent);
wxDEFINE_EVENT(EVENT_TYPE__FILES_UNSELECT, wxCommandEvent);
