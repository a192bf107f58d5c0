/*
 * Shows the project's waves in a scrolled window and handles its zoom, scrolling, cursor keys and
 * repainting. A zoom first changes m_time_per_pixel, then Layout_Update derives the virtual size
 * from it, and only then is the view scrolled, since ScrollX_Set limits its target by the new
 * width. Horizontal positions are in pixels, while vertical scrolling goes in units of
 * DISPLAY_SCROLL_RATE. The waves belong to the project, which is read afresh for each layout.
 */
#include "view/display.h"

#include <algorithm>

#include <wx/config.h>
#include <wx/dcclient.h>

#include "base/fatal.h"
#include "base/message.h"
#include "gui/status_fields.h"
#include "gui/string_wx.h"
#include "sound/project.h"
#include "view/display_status.h"

namespace {

// The ruler's height and the scales' width: a line of the small font and its ticks.
constexpr int32_t DISPLAY_RULER__HEIGHT = 20;
constexpr int32_t DISPLAY_SCALE__WIDTH = 40;

} // namespace

Display::Display(wxWindow *parent, Project &project)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL, "panel"),
      m_proj(project)
{
    SetBackgroundColour(wxColour(128, 128, 128));
    m_ruler_height = DISPLAY_RULER__HEIGHT;
    m_scale_width = DISPLAY_SCALE__WIDTH;
    SetScrollRate(1, DISPLAY_SCROLL_RATE);

    Bind(wxEVT_PAINT, &Display::OnPaint, this);

    Layout_Update();
}

Display::~Display()
{
    // wxWidgets does not allow a window to be destroyed while it holds the mouse capture.
    if (HasCapture())
        ReleaseMouse();
}

void Display::Config_Load()
{
    wxConfigBase *config = wxConfigBase::Get();
    if (!config)
        return;
    const long mode = config->ReadLong("/Display/wave_view", WAVE_VIEW_MODE__MIPMAP);
    // The check assumes that SIMPLE and FULL are the lowest and highest modes. A mode added
    // outside them would be rejected here when it is loaded.
    if (mode < WAVE_VIEW_MODE__SIMPLE || mode > WAVE_VIEW_MODE__FULL)
    {
        // A stored value must never keep the program from starting.
        Message_Warning("Display::Config_Load () :  stored wave view mode %ld is unknown; using %d", mode,
                        WAVE_VIEW_MODE__MIPMAP);
        m_wave_view_mode = WAVE_VIEW_MODE__MIPMAP;
        return;
    }
    m_wave_view_mode = static_cast<WaveViewMode>(mode);
    m_scales.Config_Load(*config);
}

void Display::Config_Save()
{
    wxConfigBase *config = wxConfigBase::Get();
    if (!config)
        return;
    config->Write("/Display/wave_view", static_cast<long>(m_wave_view_mode));
    m_scales.Config_Save(*config);
}

uint32_t Display::SampleRate_GetHighest() const
{
    uint32_t rate = 0;
    for (uint32_t i = 0; i < m_proj.m_waves_num; ++i)
    {
        const Wave &wave = Wave_Get(i);
        if (!Wave_IsEmpty(wave))
            rate = std::max(rate, wave.m_sample_rate);
    }
    return rate;
}

// One missing part is enough to make a wave empty. The callers skip such waves, so a wave without
// data or rate adds nothing to the highest rate or the longest moment.
bool Display::Wave_IsEmpty(const Wave &wave)
{
    return !wave.m_data || !wave.m_samples_num || !wave.m_sample_rate;
}

// An index past the end or an empty slot ends the program, so callers loop up to m_waves_num or
// check first.
Wave &Display::Wave_Get(uint32_t wave_ix) const
{
    ASSERT_FATAL(wave_ix < m_proj.m_waves_num);
    Wave *wave = m_proj.m_waves[wave_ix].get();
    ASSERT_FATAL(wave);
    return *wave;
}

// The latest end, not the longest duration: a wave of duration 10 that begins at 3 counts as 13.
// The result is 0 without waves and never negative.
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

// Must run after each change of the zoom or of the waves; until then the scroll limits describe
// the old layout.
void Display::Layout_Update()
{
    Layout_Compute(Moment_GetLongest(), m_proj.m_waves_num);
    // One pixel across, so a zoom at the pointer lands on its column exactly;
    // the cursor keys and the play line still move the view in steps of
    // DISPLAY_SCROLL_RATE pixels.
    SetScrollRate(1, DISPLAY_SCROLL_RATE);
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
    Pointer_StatusShow();
}

// After a zoom other content lies under a pointer that did not move, so no real motion event
// comes. A made-up one at the current position lets the usual handling refresh the status.
void Display::Pointer_StatusShow()
{
    const wxPoint pointer = ScreenToClient(wxGetMousePosition());
    if (!wxRect(GetClientSize()).Contains(pointer))
        return;
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetPosition(pointer);
    motion.SetEventObject(this);
    GetEventHandler()->ProcessEvent(motion);
}

void Display::Zoom_AtPointer(bool in, int32_t client_x)
{
    if (!m_proj.m_waves_num)
        return;
    // A pointer over the scale counts as being at the scale's right edge.
    const int32_t px = std::max(client_x, m_scale_width);
    const int64_t column = std::clamp<int64_t>(Column_FromX(ScrollX_Get() + px), 0, m_wave_width_max);
    // Taken before Zoom_Compute, while m_time_per_pixel still belongs to the column under the
    // pointer.
    const int64_t moment = Moment_AtColumn(static_cast<uint64_t>(column), m_time_per_pixel);
    Zoom_Compute(in, 2.0, Moment_GetLongest(), m_proj.m_waves_num);
    Layout_Update();
    const int64_t column_new = moment / static_cast<int64_t>(m_time_per_pixel);
    // Puts the same moment back under the pointer. If its new column is 100, Column_X0 is 40 and
    // px is 90, the view scrolls to 50, and the column appears at 140 - 50 = 90.
    ScrollX_Set(static_cast<int32_t>(std::clamp<int64_t>(column_new + Column_X0() - px, 0, m_virtual_width)));
    Refresh();
}

void Display::Zoom_ToRange(int64_t begin, int64_t end)
{
    if (end <= begin || !m_proj.m_waves_num)
        return;
    // The cursor is kept as a column, which means another moment at another zoom. Its moment is
    // saved here and turned back into a column after the layout.
    const int64_t cursor_moment = Cursor_GetMoment();
    // At least 1, so a very narrow window cannot cause a division by zero. With 300 columns, a
    // range of 1000 gives 4 per pixel and fills 250 columns; 3 would need 334.
    const int64_t width = std::max(GetClientSize().x - m_scale_width - 2 * m_indent_x, 1);
    // Rounded up, so the whole range fits.
    const uint64_t time_per_pixel = static_cast<uint64_t>((end - begin + width - 1) / width);
    m_time_per_pixel = std::clamp(time_per_pixel, uint64_t(1), DISPLAY_TIME_PER_PIXEL_MAX);
    Layout_Update();
    Cursor_FromMoment(cursor_moment);
    // Scrolling by the column number alone places the start of the range at Column_X0. The limit
    // keeps the cast within 32 bits.
    ScrollX_Set(static_cast<int32_t>(std::min<int64_t>(begin / static_cast<int64_t>(m_time_per_pixel), INT32_MAX)));
    Refresh();
    Pointer_StatusShow();
}

void Display::Zoom_FitAll()
{
    const int64_t cursor_moment = Cursor_GetMoment();
    Zoom_Fit();
    Layout_Update();
    Cursor_FromMoment(cursor_moment);
    ScrollX_Set(0);
    Refresh();
    Pointer_StatusShow();
}

// Returns whether the key was used, so the caller can pass others on.
bool Display::Key_Handle(int key_code)
{
    switch (key_code)
    {
    case '+':
    case '=':
    case WXK_NUMPAD_ADD: Zoom(true, 2.0); return true;
    case '-':
    case WXK_NUMPAD_SUBTRACT: Zoom(false, 2.0); return true;
    case WXK_END: Cursor_ToEdge(true); return true;
    case WXK_HOME: Cursor_ToEdge(false); return true;
    case WXK_LEFT: Cursor_Step(false); return true;
    case WXK_RIGHT: Cursor_Step(true); return true;
    default: return false;
    }
}

// `x` counts from the start of the content: with the view scrolled to 100, 130 is client column
// 30. A negative `x` stands for no column.
void Display::Column_Refresh(int32_t x)
{
    if (x < 0)
        return;
    const int32_t v = ScrollX_Get();
    const wxSize client = GetClientSize();
    if (v <= x && x < v + client.x)
        RefreshRect(wxRect(x - v, 0, 1, client.y), true);
}

void Display::Scroll_Time(int32_t pixels)
{
    ScrollX_Set(static_cast<int32_t>(std::clamp<int64_t>(int64_t(ScrollX_Get()) + pixels, 0, m_virtual_width)));
}

void Display::Scroll_Rows(int32_t rows)
{
    if (!m_proj.m_waves_num)
        return;
    const int64_t y = std::clamp<int64_t>(int64_t(ScrollY_Get()) + int64_t(rows) * Row_GetPitch(), 0, m_virtual_height);
    // Rounded to the nearest scroll unit: if the rate were 10, 47 would become 5 units and 44
    // would become 4. The -1 leaves the horizontal position alone.
    Scroll(-1, static_cast<int>((y + DISPLAY_SCROLL_RATE / 2) / DISPLAY_SCROLL_RATE));
}

int32_t Display::ScrollX_Get() const
{
    return CalcUnscrolledPosition(wxPoint(0, 0)).x;
}

int32_t Display::ScrollY_Get() const
{
    return CalcUnscrolledPosition(wxPoint(0, 0)).y;
}

void Display::ScrollX_Set(int32_t pixels)
{
    const int32_t max = std::max(m_virtual_width - GetClientSize().x, 0);
    // Pixels can be passed directly because Layout_Update sets a horizontal rate of 1. The maximum
    // is 0 when the content is narrower than the window.
    Scroll(std::clamp(pixels, 0, max), -1);
}

void Display::ScrollWindow(int dx, int dy, const wxRect *rect)
{
    wxScrolledWindow::ScrollWindow(dx, dy, rect);
    const wxSize client = GetClientSize();
    // The base call shifts the scale and ruler along with the waves. The repainted strip covers
    // their place and the shifted copy: with a scale of 40 and a shift of 15, columns 0 to 54.
    if (dx)
        RefreshRect(wxRect(0, 0, m_scale_width + std::abs(dx), client.y), false);
    if (dy)
        RefreshRect(wxRect(0, 0, client.x, m_ruler_height + std::abs(dy)), false);
}

void Display::ScrollToCursor(double indent)
{
    int32_t target;
    // The target is set only when the call returns true. It is rounded down to a whole step.
    if (ScrollToCursor_Target(indent, GetClientSize().x, ScrollX_Get(), target))
        ScrollX_Set(target / DISPLAY_SCROLL_RATE * DISPLAY_SCROLL_RATE);
}

void Display::Cursor_Refresh()
{
    const int32_t x = static_cast<int32_t>(m_cursor_pos_x) + Column_X0();
    const int32_t v = ScrollX_Get();
    const wxSize client = GetClientSize();
    if (v <= x && x < v + client.x)
        RefreshRect(wxRect(x - v, 0, 1, client.y), true);
}

void Display::Cursor_Step(bool right)
{
    // Invalidates the old column; the second call, after the move and any scrolling, invalidates
    // the new one. Without the first, the old line could stay on screen.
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
    // The `::` is needed because the member of the same name hides the free function.
    return ::SampleIx_AtMoment(moment, wave.m_sample_rate, wave.m_samples_num, inside);
}

// Returns false when no status target is set, and the text is then dropped.
bool Display::Status_Set(uint32_t field, const std::string &text)
{
    if (!m_status)
        return false;
    m_status->Field_Set(field, String_ToWx(text));
    return true;
}
