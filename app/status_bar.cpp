#include "app/status_bar.h"

#include <algorithm>
#include <cstdarg>

#include <wx/frame.h>
#include <wx/tooltip.h>

#include "base/fatal.h"
#include "base/string_format.h"
#include "gui/string_wx.h"

namespace {

// What GTK keeps between a field's edge and its text, beyond the field border.
constexpr int STATUSBAR__TEXT_PADDING = 12;

} // namespace

wxBEGIN_EVENT_TABLE(StatusBar, wxStatusBar)
    EVT_SIZE(StatusBar::OnSize)
wxEND_EVENT_TABLE()

StatusBar::StatusBar(wxFrame *frame) : wxStatusBar(frame, wxID_ANY, wxST_SIZEGRIP, "statusBar")
{
    SetFieldsCount(STATUSBAR_WINDOWS);
}

void StatusBar::Field_Set(uint32_t field, const wxString &text)
{
    ASSERT_FATAL(field < STATUSBAR_WINDOWS);
    SetStatusText(text, int(field));
    // The last field takes what the window's width leaves, which may cut the
    // range's line: the whole of it is under the pointer.
    if (field == STATUSBAR_WINDOWS - 1)
    {
        if (text.empty())
            UnsetToolTip();
        else
            SetToolTip(text);
    }
}

void StatusBar::Field_FitTexts(uint32_t field, const std::vector<wxString> &texts)
{
    ASSERT_FATAL(field < STATUSBAR_WINDOWS - 1);
    int widest = 0;
    for (const wxString &text : texts)
        widest = std::max(widest, GetTextExtent(text).x);
    // The field's frame and the label's padding inside it.
    m_text_widths[field] = widest ? widest + 2 * GetBorderX() + STATUSBAR__TEXT_PADDING : 0;
    const std::vector<int> widths = Widths_Get(GetClientSize().y);
    SetStatusWidths(int(widths.size()), widths.data());
}

std::vector<int> StatusBar::Widths_Get(int h) const
{
    const int proportions[STATUSBAR_WINDOWS - 1] = {4, 6, 7};
    std::vector<int> widths;
    for (uint32_t i = 0; i < STATUSBAR_WINDOWS - 1; ++i)
        widths.push_back(std::max(proportions[i] * h, m_text_widths[i]));
    widths.push_back(-1);
    return widths;
}

void StatusBar::OnSize(wxSizeEvent &event)
{
    const std::vector<int> widths = Widths_Get(GetClientSize().y);
    SetStatusWidths(int(widths.size()), widths.data());
    event.Skip();
}

void StatusBar_Printf(wxStatusBar *bar, uint32_t wnd_ix, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = String_FormatV(format, args);
    va_end(args);
    // Cut on a character boundary so that the shown text stays valid UTF-8.
    if (text.size() > 1023)
    {
        size_t length = 1023;
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
        text.resize(length);
    }

    ASSERT_FATAL(wnd_ix < STATUSBAR_WINDOWS);
    bar->SetStatusText(String_ToWx(text), int(wnd_ix));
}
