#pragma once

#include <cstdint>

#include <wx/splitter.h>
#include <wx/string.h>

class wxConfigBase;

// A splitter window with a name and a remembered state. The name selects the
// configuration group "splitter_" + name. Counting the sash from the far edge keeps
// the second pane at a constant size while the splitter is resized.
class WindowSplitter : public wxSplitterWindow
{
public:
    WindowSplitter(wxWindow *parent, const wxString &name);

    // The group name may hold only A-Z, a-z, 0-9 and "_"; anything else is fatal.
    void Name_Set(const wxString &name);
    // Stores the state; nothing is shown until Apply.
    void Setup(wxWindow *window_1, wxWindow *window_2, bool split_direction, bool is_split, bool from_end,
               int32_t position, bool active_window);
    // Read and write the state in the group below the configuration's current path.
    void Config_Load(wxConfigBase &config);
    void Config_Save(wxConfigBase &config);
    // Shows the state.
    void Apply();

    // Whether size events may shrink the stored position (a from-the-end pane
    // smaller than its window). Off while the frame is being shown, whose passing
    // sizes must not become the stored size; on by default.
    void Resizes_Track(bool track) { m_resizes_tracked = track; }

    bool OnSashPositionChange(int new_position) override;
    // Records a sash position given from the left or top edge.
    void SashPosition_Store(int32_t pos);

    wxWindow *m_window_1 = nullptr;
    wxWindow *m_window_2 = nullptr;
    wxString m_config_group;
    bool m_split_direction = false; // true: side by side
    bool m_is_split = false;
    bool m_active_window = false; // shown when not split: false the first, true the second
    bool m_from_end = false;      // m_splitter_pos counts from the right or bottom edge
    int32_t m_splitter_pos = 100;
    bool m_resizes_tracked = true;

private:
    int32_t WindowSize_Get() const;
    void OnSize(wxSizeEvent &event);

    wxDECLARE_EVENT_TABLE();
};
