#pragma once

#include <string>
#include <vector>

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

// What the program says to a command line that asks about it rather than naming
// files: "--help" (or "-h") and "--version", before any "--". Answers whether the
// program ends there, with `text` to print.
bool CommandLine_Answer(const std::vector<std::string> &arguments, std::string &text);

// Opens into `frame` the files a command line names (`arguments` after the
// program's name), in the order given, each taken against the working directory,
// as File > Open would. A first "--" only ends the options: every argument after
// it is a file, even one named like an option.
void CommandLine_Open(Frame &frame, const wxArrayString &arguments);
