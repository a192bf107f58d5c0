#include "view/display.h"

#include <algorithm>

#include <wx/colour.h>
#include <wx/config.h>
#include <wx/dcclient.h>
#include <wx/gdicmn.h>

#include "app/status_bar.h"
#include "base/fatal.h"
#include "base/message.h"
#include "sound/project.h"
#include "view/display_status.h"

namespace {

wxColour Colour_Find(const char *name)
{
    return wxTheColourDatabase->Find(name);
}

// Half the colour, half the range's tint: a background the samples stay readable on.
const wxColour DISPLAY_RANGE__TINT(70, 130, 180);

wxColour Colour_Blend(const wxColour &colour, const wxColour &tint)
{
    return wxColour(static_cast<unsigned char>((colour.Red() + tint.Red()) / 2),
                    static_cast<unsigned char>((colour.Green() + tint.Green()) / 2),
                    static_cast<unsigned char>((colour.Blue() + tint.Blue()) / 2));
}

} // namespace

Display::Display(wxWindow *parent, Project &project)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL, "panel"),
      m_proj(project),
      m_colour_wave_main_pen(Colour_Find("black")),
      m_colour_wave_indent(Colour_Find("dark grey")),
      m_colour_wave_indent_selected(Colour_Find("slate blue")),
      m_colour_wave_middle_line(Colour_Find("white")),
      m_colour_wave_background(Colour_Find("light grey")),
      m_colour_wave_background_detailed(Colour_Find("grey")),
      m_colour_wave_connection_lines(Colour_Find("black")),
      m_colour_wave_dots_detailed(Colour_Find("white")),
      m_colour_range_background(Colour_Blend(m_colour_wave_background, DISPLAY_RANGE__TINT)),
      m_colour_range_background_detailed(Colour_Blend(m_colour_wave_background_detailed, DISPLAY_RANGE__TINT))
{
    wxASSERT_MSG(m_colour_wave_main_pen.IsOk(), "'m_colour_wave_main_pen' is invalid");
    wxASSERT_MSG(m_colour_wave_indent.IsOk(), "'m_colour_wave_indent' is invalid");
    wxASSERT_MSG(m_colour_wave_indent_selected.IsOk(), "'m_colour_wave_indent_selected' is invalid");
    wxASSERT_MSG(m_colour_wave_middle_line.IsOk(), "'m_colour_wave_middle_line' is invalid");
    wxASSERT_MSG(m_colour_wave_background.IsOk(), "'m_colour_wave_background' is invalid");
    wxASSERT_MSG(m_colour_wave_background_detailed.IsOk(), "'m_colour_wave_background_detailed' is invalid");
    wxASSERT_MSG(m_colour_wave_connection_lines.IsOk(), "'m_colour_wave_connection_lines' is invalid");
    wxASSERT_MSG(m_colour_wave_dots_detailed.IsOk(), "'m_colour_wave_dots_detailed' is invalid");

    SetBackgroundColour(wxColour(128, 128, 128));
    SetScrollRate(DISPLAY_SCROLL_RATE, DISPLAY_SCROLL_RATE);

    Bind(wxEVT_PAINT, &Display::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &Display::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &Display::OnLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &Display::OnCaptureLost, this);
    Bind(wxEVT_MOTION, &Display::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &Display::OnLeaveWindow, this);
    Bind(wxEVT_CHAR, &Display::OnChar, this);

    Layout_Update();
}

Display::~Display()
{
    if (HasCapture())
        ReleaseMouse();
}

void Display::Config_Load()
{
    wxConfigBase *config = wxConfigBase::Get();
    if (!config)
        return;
    const long mode = config->ReadLong("/Display/wave_view", WAVE_VIEW_MODE__MIPMAP);
    if (mode < WAVE_VIEW_MODE__SIMPLE || mode > WAVE_VIEW_MODE__FULL)
    {
        // A stored value must never keep the program from starting.
        Message_Warning("Display::Config_Load () :  stored wave view mode %ld is unknown; using %d", mode,
                        WAVE_VIEW_MODE__MIPMAP);
        m_wave_view_mode = WAVE_VIEW_MODE__MIPMAP;
        return;
    }
    m_wave_view_mode = static_cast<WaveViewMode>(mode);
}

void Display::Config_Save()
{
    wxConfigBase *config = wxConfigBase::Get();
    if (!config)
        return;
    config->Write("/Display/wave_view", static_cast<long>(m_wave_view_mode));
}

bool Display::Wave_IsEmpty(const Wave &wave)
{
    return !wave.m_data || !wave.m_samples_num || !wave.m_sample_rate;
}

Wave &Display::Wave_Get(uint32_t wave_ix) const
{
    ASSERT_FATAL(wave_ix < m_proj.m_waves_num);
    Wave *wave = m_proj.m_waves[wave_ix].get();
    ASSERT_FATAL(wave);
    return *wave;
}

int64_t Display::Moment_GetLongest() const
{
    int64_t longest = 0;
    for (uint32_t i = 0; i < m_proj.m_waves_num; ++i)
    {
        const Wave &wave = Wave_Get(i);
        if (!Wave_IsEmpty(wave))
            longest = std::max(longest, wave.Duration_Get() + wave.m_moment_begin);
    }
    return longest;
}

void Display::Zoom_Fit()
{
    DisplayGeometry::Zoom_Fit(GetClientSize().x, Moment_GetLongest(), m_proj.m_waves_num > 0);
}

void Display::Layout_Update()
{
    Layout_Compute(Moment_GetLongest(), m_proj.m_waves_num);
    SetScrollRate(DISPLAY_SCROLL_RATE, DISPLAY_SCROLL_RATE);
    if (!m_proj.m_waves_num)
        SetVirtualSize(0, 0);
    else
        SetVirtualSize(m_virtual_width, m_virtual_height);
}

void Display::Zoom(bool in, double factor)
{
    Zoom_Compute(in, factor, Moment_GetLongest(), m_proj.m_waves_num);
    Layout_Update();
    ScrollToCursor(0.5);
    Refresh();
}

int32_t Display::ScrollX_Get() const
{
    return CalcUnscrolledPosition(wxPoint(0, 0)).x;
}

void Display::ScrollToCursor(double indent)
{
    int32_t target;
    if (ScrollToCursor_Target(indent, GetClientSize().x, ScrollX_Get(), target))
        Scroll(target / DISPLAY_SCROLL_RATE, -1);
}

void Display::Cursor_Refresh()
{
    const int32_t x = static_cast<int32_t>(m_cursor_pos_x) + m_indent_x;
    const int32_t v = ScrollX_Get();
    const wxSize client = GetClientSize();
    if (v <= x && x < v + client.x)
        RefreshRect(wxRect(x - v, 0, 1, client.y), true);
}

void Display::Cursor_Step(bool right)
{
    Cursor_Refresh();
    m_cursor_pos_x += right ? 1 : -1;
    Cursor_Clamp();
    ScrollToCursor(0.25);
    Cursor_Refresh();
    Update();
}

void Display::Cursor_ToEdge(bool end)
{
    Cursor_Refresh();
    m_cursor_pos_x = end ? static_cast<uint32_t>(m_wave_width_max) : 0;
    ScrollToCursor(0.25);
    Cursor_Refresh();
}

uint64_t Display::SampleIx_AtMoment(uint32_t wave_ix, int64_t moment, bool &inside) const
{
    const Wave &wave = Wave_Get(wave_ix);
    return ::SampleIx_AtMoment(moment, wave.m_sample_rate, wave.m_samples_num, inside);
}

bool Display::Status_Set(uint32_t field, const std::string &text)
{
    if (!g_status_bar)
        return false;
    StatusBar_Printf(g_status_bar, field, "%s", text.c_str());
    return true;
}
