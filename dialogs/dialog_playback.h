#pragma once

#include <string>
#include <vector>

#include "dialogs/dialog_with_buttons.h"

class wxCheckBox;
class wxChoice;

// Options > Playback: the output device, from a list whose first entry "Default"
// stands for the system's default output, and whether the view follows the play
// position. A stored device that is not in the list now (unplugged) is listed
// after the others, so that "Ok" keeps it. The opener applies the result.
class DialogPlayback : public DialogWithButtons
{
public:
    // `devices`: the output devices' names as the audio library gives them;
    // `device`: the chosen one, empty for the default output.
    DialogPlayback(wxWindow *parent, const std::vector<std::string> &devices, const std::string &device, bool follow);

    // Read from the controls when "Ok" is pressed.
    std::string m_device;
    bool m_follow;

    wxChoice *m_choice_device = nullptr;
    wxCheckBox *m_check_follow = nullptr;

private:
    void OnOk(wxCommandEvent &event);

    // The name behind each entry of the choice; empty for "Default".
    std::vector<std::string> m_names;
};
