/*
 * Character events stay with their own window by default, so their propagation level is raised
 * before they are skipped.
 */
#include "dialogs/list_box_forwarding.h"

wxBEGIN_EVENT_TABLE(ListBoxForwarding, wxListBox)
    EVT_CHAR(ListBoxForwarding::OnChar)
wxEND_EVENT_TABLE()

void ListBoxForwarding::OnChar(wxKeyEvent &event)
{
    event.ResumePropagation(wxEVENT_PROPAGATE_MAX);
    event.Skip();
}
