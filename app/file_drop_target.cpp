/*
 * Turns a desktop drop into one event on the target window. Both handlers ask Progress_Get(),
 * since work may start between the last drag movement and the drop.
 */
#include "app/file_drop_target.h"

#include <wx/event.h>
#include <wx/window.h>

#include "base/progress.h"

FileDropTarget::FileDropTarget(wxWindow *target) : m_target(target)
{
}

wxDragResult FileDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult def)
{
    if (Progress_Get())
        return wxDragNone;
    return wxFileDropTarget::OnDragOver(x, y, def);
}

bool FileDropTarget::OnDropFiles(wxCoord x, wxCoord y, const wxArrayString &paths)
{
    if (paths.empty() || Progress_Get())
        return false;
    // The event owns the array it is given.
    wxString *files = new wxString[paths.size()];
    for (size_t i = 0; i < paths.size(); ++i)
        files[i] = paths[i];
    wxDropFilesEvent event(wxEVT_DROP_FILES, int(paths.size()), files);
    event.SetEventObject(m_target);
    event.m_pos = wxPoint(x, y);
    // The drop counts as accepted only if a handler takes the event without skipping it.
    return m_target->GetEventHandler()->ProcessEvent(event);
}
