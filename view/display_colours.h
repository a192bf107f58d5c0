#pragma once

#include <wx/colour.h>

// The colours the display draws in, from the toolkit's colour names.
struct DisplayColours
{
    DisplayColours();

    wxColour m_wave_main_pen;
    wxColour m_wave_indent;
    wxColour m_wave_indent_selected;
    wxColour m_wave_middle_line;
    wxColour m_wave_background;
    wxColour m_wave_background_detailed;
    wxColour m_wave_connection_lines;
    wxColour m_wave_dots_detailed;
    // The two backgrounds blended with a tint inside the range: the samples stay as they are.
    wxColour m_range_background;
    wxColour m_range_background_detailed;

    wxColour m_ruler_background;
    wxColour m_ruler_text;
};
