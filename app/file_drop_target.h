#pragma once

#include <wx/dnd.h>

// Files dropped on a window open as File > Open opens the files chosen there:
// the drop becomes a wxEVT_DROP_FILES event for `target` (the frame), whatever
// pane it landed on. While a long piece of work runs (a progress is installed)
// drops are refused: nothing may open in the middle of a load, save or process.
class FileDropTarget : public wxFileDropTarget
{
public:
    explicit FileDropTarget(wxWindow *target);

    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
    // Hands `paths` to the target in the order the desktop gave them.
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString &paths) override;

private:
    wxWindow *m_target;
};
