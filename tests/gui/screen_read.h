#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>

class wxWindow;

// The pixels of `rect` (screen coordinates) as the X server has them on the
// screen, read over a connection of its own: what a user sees, whatever the
// toolkit believes it drew. An empty image, with a test failure, when the
// screen cannot be read.
wxImage Screen_ReadRect(const wxRect &rect);

// The part `area` (client coordinates; the whole client area when empty) of
// `window` as the screen shows it, once the window has painted what it was asked
// to and two reads a frame apart agree. A test failure when it never settles.
wxImage Screen_ReadSettled(wxWindow *window, const wxRect &area = wxRect());
