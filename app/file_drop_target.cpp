#include "app/file_drop_target.h"

#include <wx/event.h>
#include <wx/window.h>

FileDropTarget::FileDropTarget(wxWindow *target) : m_target(target)
{
}

bool FileDropTarget::OnDropFiles(wxCoord x, wxCoord y, const wxArrayString &paths)
{
    if (paths.empty())
        return false;
    // The event owns the array it is given.
    wxString *files = new wxString[paths.size()];
    for (size_t i = 0; i < paths.size(); ++i)
        files[i] = paths[i];
    wxDropFilesEvent event(wxEVT_DROP_FILES, int(paths.size()), files);
    event.SetEventObject(m_target);
    event.m_pos = wxPoint(x, y);
    return m_target->GetEventHandler()->ProcessEvent(event);
}
