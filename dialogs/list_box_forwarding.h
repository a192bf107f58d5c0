#pragma once

#include <wx/listbox.h>

// A list box whose character events, after its own key handling, travel up to its
// parents, so a dialog can give keys such as Insert and Delete a meaning per list.
class ListBoxForwarding : public wxListBox
{
public:
    using wxListBox::wxListBox;

private:
    void OnChar(wxKeyEvent &event);

    wxDECLARE_EVENT_TABLE();
};
