#pragma once

class wxWindow;

// The dialogs ask for small fixed control sizes (100 x 16). Themes that need more
// room to show a control whole (GTK's lists and fields) get it: the control's
// minimum size grows to its best size where that is larger; it never shrinks.
void Ctrl_GrowToBest(wxWindow *ctrl);
