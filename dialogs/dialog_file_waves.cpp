/*
 * Builds a file's wave order in two list boxes, the right one being the working state itself: it
 * is filled from the file, edited by buttons or keys, and read back after "Ok". Each entry carries
 * its wave's project index as client data, so its row in the right list is free to change and the
 * same wave may be listed more than once. The left list is filled once and never edited, so its
 * rows stay equal to the project indices.
 */
#include "dialogs/dialog_file_waves.h"

#include <algorithm>
#include <vector>

#include <wx/button.h>

#include "base/message.h"
#include "data/wave.h"
#include "dialogs/list_box_forwarding.h"
#include "sound/file.h"
#include "sound/project.h"

namespace {

// Shows the project index, counted from 0 and padded to two digits: index 7 reads "Wave 07".
wxString Entry_Text(int32_t project_ix)
{
    return wxString::Format("Wave %02d", int(project_ix));
}

// The index itself is stored in the pointer value, so no memory is owned and nothing has to be
// freed when an entry is deleted. Entry_GetIx turns it back.
void *Entry_Data(int32_t project_ix)
{
    return reinterpret_cast<void *>(static_cast<intptr_t>(project_ix));
}

int32_t Entry_GetIx(const wxListBox *list, unsigned entry)
{
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(list->GetClientData(entry)));
}

} // namespace

wxBEGIN_EVENT_TABLE(DialogFileAddRemoveWaves, DialogWithButtons)
    EVT_BUTTON(wxID_ADD, DialogFileAddRemoveWaves::OnButtonAdd)
    EVT_BUTTON(wxID_REMOVE, DialogFileAddRemoveWaves::OnButtonDelete)
    EVT_CHAR(DialogFileAddRemoveWaves::OnChar)
wxEND_EVENT_TABLE()

DialogFileAddRemoveWaves::DialogFileAddRemoveWaves(wxWindow *parent, File &file, Project &project)
    : DialogWithButtons(parent, "Manage file waves", wxHORIZONTAL, "DialogFileAddRemoveWaves", wxOK | wxCANCEL,
                        wxDEFAULT_DIALOG_STYLE),
      m_file(file), m_project(project), m_project_waves_num(int32_t(project.m_waves_num)),
      m_file_waves_num(file.m_containing_waves_num)
{
    const long list_style = wxSUNKEN_BORDER | wxLB_EXTENDED | wxLB_NEEDED_SB;
    m_list_available = new ListBoxForwarding(this, wxID_ANY, wxDefaultPosition, wxSize(106, 300), 0, nullptr,
                                             list_style, wxDefaultValidator, "listBox");
    // The ids are kept so that OnChar can tell which list a key came from.
    m_list_available_id = m_list_available->GetId();
    m_list_in_file = new ListBoxForwarding(this, wxID_ANY, wxDefaultPosition, wxSize(106, 300), 0, nullptr,
                                           list_style, wxDefaultValidator, "listBox");
    m_list_in_file_id = m_list_in_file->GetId();

    auto *button_add = new wxButton(this, wxID_ADD, "--->", wxDefaultPosition, wxSize(50, m_button_height), 0,
                                    wxDefaultValidator, "button");
    auto *button_delete = new wxButton(this, wxID_REMOVE, "Delete", wxDefaultPosition, wxSize(40, m_button_height),
                                       0, wxDefaultValidator, "button");

    wxBoxSizer *column_left = nullptr;
    CreateSizer_LabelAbove(&column_left, m_list_available, "Available waves", wxALL, 10);
    auto *column_middle = new wxBoxSizer(wxVERTICAL);
    column_middle->Add(button_add, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    column_middle->Add(70, 40);
    column_middle->Add(button_delete, 0, wxALIGN_RIGHT, 0);
    wxBoxSizer *column_right = nullptr;
    CreateSizer_LabelAbove(&column_right, m_list_in_file, "Waves in file", wxALL, 10);

    m_sizer_content->Add(column_left, 0, wxALIGN_CENTER_VERTICAL, 0);
    m_sizer_content->Add(column_middle, 0, wxALIGN_CENTER_VERTICAL, 0);
    m_sizer_content->Add(column_right, 0, wxALIGN_CENTER_VERTICAL, 0);
    Layout_Finish(0);

    PopulateListBox_Available();
    PopulateListBox_InFile();
}

// On cancel wave_ixs is left as it was; on "Ok" its old contents are replaced. An empty right list
// still answers true, with no indices.
bool DialogFileAddRemoveWaves::Waves_Ask(std::vector<int32_t> &wave_ixs)
{
    if (ShowModal() != wxID_OK)
        return false;
    wave_ixs.clear();
    for (unsigned i = 0; i < m_list_in_file->GetCount(); ++i)
        wave_ixs.push_back(Entry_GetIx(m_list_in_file, i));
    return true;
}

void DialogFileAddRemoveWaves::PopulateListBox_Available()
{
    for (int32_t i = 0; i < m_project_waves_num; ++i)
        m_list_available->Insert(Entry_Text(i), unsigned(i), Entry_Data(i));
}

// Rows follow the file's order, but each is labelled and tagged with the wave's place in the
// project.
void DialogFileAddRemoveWaves::PopulateListBox_InFile()
{
    for (int32_t i = 0; i < m_file_waves_num; ++i)
    {
        const int32_t project_ix = m_file.m_waves[size_t(i)]->m_project_ix;
        m_list_in_file->Insert(Entry_Text(project_ix), unsigned(i), Entry_Data(project_ix));
    }
}

void DialogFileAddRemoveWaves::Waves_AddSelected()
{
    wxArrayInt in_file_selected;
    // Inserts ahead of a selected entry, or at the end when none is selected. With three entries,
    // none selected, and waves 4 and 5 to add, insert_at is 3: wave 4 goes to row 3, then wave 5
    // takes row 3 and pushes wave 4 to row 4.
    const unsigned insert_at =
        m_list_in_file->GetSelections(in_file_selected) > 0 ? unsigned(in_file_selected[0]) : m_list_in_file->GetCount();
    // insert_at stays put: a block of waves arrives in reverse order.
    for (int32_t i = 0; i < m_project_waves_num; ++i)
    {
        if (!m_list_available->IsSelected(i))
            continue;
        // Checked before each insertion, so when the limit is met halfway the waves already added
        // stay and the warning comes once.
        if (m_list_in_file->GetCount() >= unsigned(FILE_WAVES_MAX))
        {
            Message_Warning("can't add more waves to file, %d max possible", FILE_WAVES_MAX);
            return;
        }
        const int32_t ix = Entry_GetIx(m_list_available, unsigned(i));
        m_list_in_file->Insert(Entry_Text(ix), insert_at, Entry_Data(ix));
    }
}

void DialogFileAddRemoveWaves::Waves_DeleteSelected()
{
    wxArrayInt selections;
    m_list_in_file->GetSelections(selections);
    std::vector<int> selected(selections.begin(), selections.end());
    // Highest first, so the indices still to go stay valid.
    std::sort(selected.begin(), selected.end());
    // Selected rows 1 and 3 are deleted as 3, then 1; the other way round, the entry at 3 would
    // have moved to 2. With nothing selected the loop does not run.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        m_list_in_file->Delete(unsigned(*it));
}

void DialogFileAddRemoveWaves::OnButtonAdd(wxCommandEvent &)
{
    Waves_AddSelected();
}

void DialogFileAddRemoveWaves::OnButtonDelete(wxCommandEvent &)
{
    Waves_DeleteSelected();
}

// Insert counts only on the left list and Delete only on the right one. A handled key is not
// skipped and so goes no further; other keys are passed on.
void DialogFileAddRemoveWaves::OnChar(wxKeyEvent &event)
{
    const int key = event.GetKeyCode();
    if (event.GetId() == m_list_available_id && key == WXK_INSERT)
    {
        Waves_AddSelected();
        return;
    }
    if (event.GetId() == m_list_in_file_id && key == WXK_DELETE)
    {
        Waves_DeleteSelected();
        return;
    }
    event.Skip();
}
