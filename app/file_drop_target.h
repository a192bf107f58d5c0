#pragma once

#include <wx/dnd.h>

// Files dropped on a window open as File > Open opens the files chosen there:
// the drop becomes a wxEVT_DROP_FILES event for `target` (the frame), whatever
// pane it landed on.
class FileDropTarget : public wxFileDropTarget
{
public:
    explicit FileDropTarget(wxWindow *target);

    // Hands `paths` to the target in the order the desktop gave them.
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString &paths) override;

private:
    wxWindow *m_target;
};
