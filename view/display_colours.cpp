/*
 * Builds the palette the display paints with. Base colours come from wxWidgets' colour database by
 * name, and the two range backgrounds are mixed from base colours already set, so a change to a
 * base background carries into its shaded form.
 */
#include "view/display_colours.h"

#include <wx/gdicmn.h>

namespace {

const wxColour DISPLAY_RULER__BACKGROUND(224, 224, 224);
// Half the colour, half the range's tint: a background the samples stay readable on.
const wxColour DISPLAY_RANGE__TINT(70, 130, 180);

// The database exists only once wxWidgets has started, and an unknown name gives an invalid colour
// instead of an error.
wxColour Colour_Find(const char *name)
{
    return wxTheColourDatabase->Find(name);
}

// Averages channel by channel, rounding down: 200 with 70 gives 135. The sums are ints, so 255 +
// 255 does not wrap.
wxColour Colour_Blend(const wxColour &colour, const wxColour &tint)
{
    return wxColour(static_cast<unsigned char>((colour.Red() + tint.Red()) / 2),
                    static_cast<unsigned char>((colour.Green() + tint.Green()) / 2),
                    static_cast<unsigned char>((colour.Blue() + tint.Blue()) / 2));
}

} // namespace

// Members are initialised in their declaration order, so the wave backgrounds must stay declared
// before the range backgrounds blended from them.
DisplayColours::DisplayColours()
    : m_wave_main_pen(Colour_Find("black")), m_wave_indent(Colour_Find("dark grey")),
      m_wave_indent_selected(Colour_Find("slate blue")), m_wave_middle_line(Colour_Find("white")),
      m_wave_background(Colour_Find("light grey")), m_wave_background_detailed(Colour_Find("grey")),
      m_wave_connection_lines(Colour_Find("black")), m_wave_dots_detailed(Colour_Find("white")),
      m_range_background(Colour_Blend(m_wave_background, DISPLAY_RANGE__TINT)),
      m_range_background_detailed(Colour_Blend(m_wave_background_detailed, DISPLAY_RANGE__TINT)),
      m_ruler_background(DISPLAY_RULER__BACKGROUND), m_ruler_text(Colour_Find("black"))
{
    wxASSERT_MSG(m_wave_main_pen.IsOk(), "'m_wave_main_pen' is invalid");
    wxASSERT_MSG(m_wave_indent.IsOk(), "'m_wave_indent' is invalid");
    wxASSERT_MSG(m_wave_indent_selected.IsOk(), "'m_wave_indent_selected' is invalid");
    wxASSERT_MSG(m_wave_middle_line.IsOk(), "'m_wave_middle_line' is invalid");
    wxASSERT_MSG(m_wave_background.IsOk(), "'m_wave_background' is invalid");
    wxASSERT_MSG(m_wave_background_detailed.IsOk(), "'m_wave_background_detailed' is invalid");
    wxASSERT_MSG(m_wave_connection_lines.IsOk(), "'m_wave_connection_lines' is invalid");
    wxASSERT_MSG(m_wave_dots_detailed.IsOk(), "'m_wave_dots_detailed' is invalid");
}
