#pragma once

#include <cstdint>
#include <vector>

#include <wx/statusbr.h>

#include "gui/status_fields.h"

class wxFrame;

// The frame's status bar: four fields whose widths follow the bar's height
// (4 h, 6 h, 7 h and the rest), so they scale with the font, and never cut the
// texts a field is known to hold.
class StatusBar : public wxStatusBar, public StatusFields
{
public:
    explicit StatusBar(wxFrame *frame);

    // StatusFields
    void Field_Set(uint32_t field, const wxString &text) override;
    void Field_FitTexts(uint32_t field, const std::vector<wxString> &texts) override;
    // The widths the fields get in a bar of client height `h`.
    std::vector<int> Widths_Get(int h) const;

private:
    void OnSize(wxSizeEvent &event);

    int m_text_widths[STATUSBAR_WINDOWS - 1] = {};

    wxDECLARE_EVENT_TABLE();
};

// Formats the text (cut to 1023 characters) into field `wnd_ix` of `bar`.
// A field index of STATUSBAR_WINDOWS or more is fatal.
void StatusBar_Printf(wxStatusBar *bar, uint32_t wnd_ix, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
