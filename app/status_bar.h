#pragma once

#include <cstdint>
#include <vector>

#include <wx/statusbr.h>

constexpr uint32_t STATUSBAR_WINDOWS = 4;

class wxFrame;

// The frame's status bar: four fields whose widths follow the bar's height
// (4 h, 6 h, 7 h and the rest), so they scale with the font, and never cut the
// texts a field is known to hold.
class StatusBar : public wxStatusBar
{
public:
    explicit StatusBar(wxFrame *frame);

    // Field `field` (0 … 2) grows to hold the widest of `texts` whole.
    void Field_FitTexts(uint32_t field, const std::vector<wxString> &texts);
    // The widths the fields get in a bar of client height `h`.
    std::vector<int> Widths_Get(int h) const;

private:
    void OnSize(wxSizeEvent &event);

    int m_text_widths[STATUSBAR_WINDOWS - 1] = {};

    wxDECLARE_EVENT_TABLE();
};

// The frame's bar, reachable by every part that writes into it; null without a frame.
extern StatusBar *g_status_bar;

// Formats the text (cut to 1023 characters) into field `wnd_ix` of `bar`.
// A field index of STATUSBAR_WINDOWS or more is fatal.
void StatusBar_Printf(wxStatusBar *bar, uint32_t wnd_ix, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
