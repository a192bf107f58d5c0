/*
 * Raises a control's minimum size per axis: 100 x 16 against a best size of 80 x 34 gives 100 x
 * 34.
 */
#include "dialogs/ctrl_fit.h"

#include <algorithm>

#include <wx/window.h>

void Ctrl_GrowToBest(wxWindow *ctrl)
{
    const wxSize min = ctrl->GetMinSize();
    const wxSize best = ctrl->GetBestSize();
    ctrl->SetMinSize(wxSize(std::max(min.x, best.x), std::max(min.y, best.y)));
}
