#pragma once

#include <string>

#include <wx/app.h>

class Frame;

// The application object: names the configuration and has it record defaults,
// builds the main frame, routes the core's fatal box and debug checks to the
// toolkit, and gives character events one level of propagation.
class App : public wxApp
{
public:
    bool OnInit() override;
    int OnExit() override;
    int FilterEvent(wxEvent &event) override;

    Frame *m_frame = nullptr;
};

// The fatal error box: modal, no parent, titled "Kelvoran - error", OK only, no icon.
void FatalBox_Show(const std::string &text);
