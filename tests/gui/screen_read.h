#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>

// The pixels of `rect` (screen coordinates) as the X server has them on the
// screen, read over a connection of its own: what a user sees, whatever the
// toolkit believes it drew. An empty image, with a test failure, when the
// screen cannot be read.
wxImage Screen_ReadRect(const wxRect &rect);
