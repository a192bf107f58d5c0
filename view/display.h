#pragma once

#include <wx/scrolwin.h>

#include "data/wave.h"

class Project;

// The wave display: for now only what the frame and the menus call.
class Display : public wxScrolledWindow
{
public:
    Display(wxWindow *parent, Project &project);

    void Config_Load();
    void Config_Save();
    void Layout_Update();
    void Zoom_Fit();
    void OnChar(wxKeyEvent &event);

    Project &m_proj;
    WaveViewMode m_wave_view_mode = WAVE_VIEW_MODE__MIPMAP;
};
