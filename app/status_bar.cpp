#include "app/status_bar.h"

#include <cstdarg>

#include <wx/frame.h>

#include "app/string_wx.h"
#include "base/fatal.h"
#include "base/string_format.h"

StatusBar *g_status_bar = nullptr;

wxBEGIN_EVENT_TABLE(StatusBar, wxStatusBar)
    EVT_SIZE(StatusBar::OnSize)
wxEND_EVENT_TABLE()

StatusBar::StatusBar(wxFrame *frame) : wxStatusBar(frame, wxID_ANY, wxST_SIZEGRIP, "statusBar")
{
    SetFieldsCount(STATUSBAR_WINDOWS);
}

void StatusBar::OnSize(wxSizeEvent &event)
{
    const int h = GetClientSize().y;
    const int widths[STATUSBAR_WINDOWS] = {4 * h, 6 * h, 7 * h, -1};
    SetStatusWidths(STATUSBAR_WINDOWS, widths);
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
