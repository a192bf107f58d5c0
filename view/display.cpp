#include "view/display.h"

#include <wx/config.h>

Display::Display(wxWindow *parent, Project &project)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL, "panel"),
      m_proj(project)
{
    SetBackgroundColour(wxColour(128, 128, 128));
}

void Display::Config_Load()
{
    if (wxConfigBase *config = wxConfigBase::Get())
        m_wave_view_mode = WaveViewMode(config->ReadLong("/Display/wave_view", WAVE_VIEW_MODE__MIPMAP));
}

void Display::Config_Save()
{
    if (wxConfigBase *config = wxConfigBase::Get())
        config->Write("/Display/wave_view", long(m_wave_view_mode));
}

void Display::Layout_Update()
{
}

void Display::Zoom_Fit()
{
}

void Display::OnChar(wxKeyEvent &event)
{
    event.Skip();
}
