/*
 * Keeps the layout of a two-pane splitter in plain fields and moves it between the configuration,
 * the toolkit and the user's drags. Setup fills the fields, Config_Load may replace them with
 * saved values, and Apply turns them into a split or a single pane. After that, accepted drags
 * update the stored position through OnSashPositionChange, and size events place the sash again
 * when it counts from the far edge.
 */
#include "app/window_splitter.h"

#include <algorithm>

#include <wx/config.h>

#include "base/fatal.h"

wxBEGIN_EVENT_TABLE(WindowSplitter, wxSplitterWindow)
    EVT_SIZE(WindowSplitter::OnSize)
wxEND_EVENT_TABLE()

WindowSplitter::WindowSplitter(wxWindow *parent, const wxString &name)
    : wxSplitterWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxSP_3D | wxSP_LIVE_UPDATE | wxCLIP_CHILDREN, "splitter")
{
    Name_Set(name);
}

void WindowSplitter::Name_Set(const wxString &name)
{
    m_config_group = "splitter_" + name;
    for (const wxUniChar c : m_config_group)
    {
        // A "/" in the name would open a nested group, which the single ".." in Config_Load and
        // Config_Save would not leave completely.
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!allowed)
            Error_Fatal("WindowSplitter::Name_Set () :  string is not alphanum");
    }
}

void WindowSplitter::Setup(wxWindow *window_1, wxWindow *window_2, bool split_direction, bool is_split,
                           bool from_end, int32_t position, bool active_window)
{
    m_window_1 = window_1;
    m_window_2 = window_2;
    m_split_direction = split_direction;
    m_is_split = is_split;
    m_from_end = from_end;
    m_splitter_pos = position;
    m_active_window = active_window;
}

void WindowSplitter::Config_Load(wxConfigBase &config)
{
    // The path is relative, so the ".." at the end is needed to give the caller its own path back.
    // Each read passes the current field as the default, so an absent key keeps the value from
    // Setup.
    config.SetPath(m_config_group);
    const auto flag_read = [&config](const char *key, bool &value) {
        value = config.ReadLong(key, value ? 1 : 0) != 0;
    };
    flag_read("split_direction", m_split_direction);
    flag_read("is_split", m_is_split);
    flag_read("active_window", m_active_window);
    flag_read("from_end", m_from_end);
    m_splitter_pos = int32_t(config.ReadLong("splitter_pos", m_splitter_pos));
    config.SetPath("..");
}

void WindowSplitter::Config_Save(wxConfigBase &config)
{
    config.SetPath(m_config_group);
    config.Write("split_direction", long(m_split_direction));
    config.Write("is_split", long(m_is_split));
    config.Write("active_window", long(m_active_window));
    config.Write("from_end", long(m_from_end));
    config.Write("splitter_pos", long(m_splitter_pos));
    config.SetPath("..");
}

void WindowSplitter::Apply()
{
    SetMinimumPaneSize(20);
    if (m_is_split)
    {
        // The toolkit reads a negative position as a distance from the far edge.
        const int position = m_from_end ? -m_splitter_pos : m_splitter_pos;
        if (m_split_direction)
            SplitVertically(m_window_1, m_window_2, position);
        else
            SplitHorizontally(m_window_1, m_window_2, position);
    }
    else
    {
        wxWindow *shown = m_active_window ? m_window_2 : m_window_1;
        wxWindow *hidden = m_active_window ? m_window_1 : m_window_2;
        // Initialize manages the shown pane only, so the other has to be hidden here.
        hidden->Hide();
        Initialize(shown);
    }
}

bool WindowSplitter::OnSashPositionChange(int new_position)
{
    const bool allowed = wxSplitterWindow::OnSashPositionChange(new_position);
    // A drag hands over the raw pointer position, which may lie past either edge.
    if (allowed)
        SashPosition_Store(std::clamp(int32_t(new_position), int32_t(0), WindowSize_Get()));
    return allowed;
}

int32_t WindowSplitter::WindowSize_Get() const
{
    const wxSize size = GetClientSize();
    return m_split_direction ? size.x : size.y;
}

void WindowSplitter::SashPosition_Store(int32_t pos)
{
    ASSERT_FATAL(m_is_split);
    if (m_from_end)
    {
        // With a client width of 800, a sash at 600 is stored as 200.
        const int32_t window_size = WindowSize_Get();
        ASSERT_FATAL(window_size >= pos);
        pos = window_size - pos;
    }
    m_splitter_pos = pos;
}

void WindowSplitter::OnSize(wxSizeEvent &event)
{
    event.Skip();
    if (m_from_end)
    {
        const int32_t window_size = WindowSize_Get();
        // With 200 stored, a width of 1000 puts the sash at 800, while a width of 150 gives -50,
        // cut to 0 below.
        int32_t b = window_size - m_splitter_pos;
        if (b < 0)
            b = 0;
        // The toolkit reads 0 as "centre the sash": the first pane gets its
        // minimum instead.
        SetSashPosition(std::max(b, int32_t(GetMinimumPaneSize())), true);
        // This changes the value only when b was cut: at a width of 150 a stored 200 becomes 150.
        // Otherwise the subtraction gives back the same number.
        if (m_resizes_tracked)
            m_splitter_pos = window_size - b;
    }
}
