#pragma once

#include <wx/app.h>

class Frame;

// The application object: names the configuration, builds the main frame and
// routes the core's checks to the toolkit.
class App : public wxApp
{
public:
    bool OnInit() override;
    int OnExit() override;

private:
    Frame *m_frame = nullptr;
};
