#pragma once

#include <string>

#include <wx/app.h>

class Frame;
class wxArrayString;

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

// Opens into `frame` the files a command line names (`arguments` after the
// program's name), in the order given, each taken against the working directory,
// as File > Open would.
void CommandLine_Open(Frame &frame, const wxArrayString &arguments);
