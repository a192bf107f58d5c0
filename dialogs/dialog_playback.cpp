/*
 * Offers the output devices and the follow option, and copies the answer into the public members
 * on "Ok"; on cancel these keep the values passed in. The name list runs parallel to the choice's
 * entries, so a selection index finds its name directly.
 */
#include "dialogs/dialog_playback.h"

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/choice.h>

#include "dialogs/ctrl_fit.h"

DialogPlayback::DialogPlayback(wxWindow *parent, const std::vector<std::string> &devices, const std::string &device,
                               bool follow)
    : DialogWithButtons(parent, "Playback", wxVERTICAL, "DialogPlayback", wxOK | wxCANCEL, wxDEFAULT_DIALOG_STYLE),
      m_device(device), m_follow(follow)
{
    // The empty name must come first, because OnOk treats entry 0 as the default output.
    m_names.push_back("");
    m_names.insert(m_names.end(), devices.begin(), devices.end());
    if (!device.empty() && std::find(devices.begin(), devices.end(), device) == devices.end())
        m_names.push_back(device);

    m_choice_device = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                   wxDefaultValidator, "choice");
    for (const std::string &name : m_names)
        m_choice_device->Append(name.empty() ? wxString("Default") : wxString::FromUTF8(name));
    // The search always succeeds: an empty device matches entry 0 and an unlisted one was appended
    // above. With two devices and a stored third, entry 3 is selected.
    m_choice_device->SetSelection(int(std::find(m_names.begin(), m_names.end(), device) - m_names.begin()));
    Ctrl_GrowToBest(m_choice_device);

    m_check_follow = new wxCheckBox(this, wxID_ANY, "Follow the play position", wxDefaultPosition, wxDefaultSize, 0,
                                    wxDefaultValidator, "check");
    m_check_follow->SetValue(follow);

    wxBoxSizer *sizer_device = nullptr;
    CreateSizer_LabelLeft(&sizer_device, m_choice_device, "Output device :", wxALL, 10);
    m_sizer_content->Add(sizer_device, 0, wxEXPAND, 0);
    m_sizer_content->Add(m_check_follow, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    Layout_Finish(10);

    Bind(wxEVT_BUTTON, &DialogPlayback::OnOk, this, wxID_OK);
}

void DialogPlayback::OnOk(wxCommandEvent &event)
{
    const int selection = m_choice_device->GetSelection();
    // No selection is -1 and gives the empty name, just as entry 0 does.
    m_device = selection > 0 ? m_names[size_t(selection)] : std::string();
    m_follow = m_check_follow->GetValue();
    event.Skip();
}
