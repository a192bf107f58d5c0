#pragma once

#include <cstdint>

#include <wx/gdicmn.h>

#include "sound/wave_selection.h"

class Display;
class wxKeyEvent;
class wxMouseCaptureLostEvent;
class wxMouseEvent;

// What the pointer, the wheel and the keys do on the display. A click selects the
// row under it and places the cursor; a drag across the rows sets the time range
// and selects the rows it passes; Shift+click stretches the range from the cursor,
// Ctrl+click adds or takes away a row, a plain click or Escape clears the range.
// The pointer's time and sample go to the status bar. The wheel scrolls in time,
// with Shift the rows, with Ctrl it zooms at the pointer.
class DisplayInput
{
public:
    // Handles the display's mouse, wheel and character events from now on.
    explicit DisplayInput(Display &display);
    ~DisplayInput();
    DisplayInput(const DisplayInput &) = delete;
    DisplayInput &operator=(const DisplayInput &) = delete;

    // A key for the display, from its own events or forwarded by the frame.
    void OnChar(wxKeyEvent &event);

private:
    void OnLeftDown(wxMouseEvent &event);
    void OnLeftUp(wxMouseEvent &event);
    void OnCaptureLost(wxMouseCaptureLostEvent &event);
    void OnMotion(wxMouseEvent &event);
    void OnLeaveWindow(wxMouseEvent &event);
    void OnMouseWheel(wxMouseEvent &event);
    // A drag has moved to logical `p`: the range from the anchor and the rows from
    // the pressed one.
    void Drag_To(const wxPoint &p);
    void Drag_End();

    Display &m_display;
    // A press of the left button that is held: where, the moment the range grows
    // from, the row pressed and the selection before it (kept under Ctrl).
    bool m_drag_pressed = false;
    bool m_drag_moved = false; // past the few pixels a click may wander
    wxPoint m_drag_press;
    int64_t m_drag_anchor = 0;
    int32_t m_drag_row = -1;
    int32_t m_drag_row_last = -1;
    WaveSelection m_drag_selected_before;
    int m_wheel_rotation = 0; // what is left of a wheel turn below one notch
};
