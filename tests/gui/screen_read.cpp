#include "screen_read.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <wx/event.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "gui_test_support.h"

// Xlib has names of its own (Display among them): kept to this file.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

wxImage Screen_ReadRect(const wxRect &rect)
{
    wxImage image(rect.GetSize());
    ::Display *x = XOpenDisplay(nullptr);
    if (!x)
    {
        ADD_FAILURE() << "no X display";
        return wxImage();
    }
    XImage *shot = XGetImage(x, DefaultRootWindow(x), rect.x, rect.y, unsigned(rect.width), unsigned(rect.height),
                             AllPlanes, ZPixmap);
    if (!shot)
    {
        ADD_FAILURE() << "the screen could not be read";
        XCloseDisplay(x);
        return wxImage();
    }
    // A 24-bit true-colour screen, as the virtual displays of the tests are.
    for (int y = 0; y < rect.height; ++y)
        for (int column = 0; column < rect.width; ++column)
        {
            const unsigned long pixel = XGetPixel(shot, column, y);
            image.SetRGB(column, y, (pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
        }
    XDestroyImage(shot);
    XCloseDisplay(x);
    return image;
}

namespace {

// Counts the paint events of one window while it lives. An event filter sees each
// event before any handler, so a paint handler that does not skip is counted too.
class PaintCount : public wxEventFilter
{
public:
    explicit PaintCount(wxWindow *window) : m_window(window) { wxEvtHandler::AddFilter(this); }
    ~PaintCount() override { wxEvtHandler::RemoveFilter(this); }
    PaintCount(const PaintCount &) = delete;
    PaintCount &operator=(const PaintCount &) = delete;

    int FilterEvent(wxEvent &event) override
    {
        if (event.GetEventType() == wxEVT_PAINT && event.GetEventObject() == m_window)
            ++m_count;
        return Event_Skip;
    }

    int m_count = 0;

private:
    wxWindow *m_window;
};

// A pixel of `client` outside `wanted` when there is one, so that asking for its
// repaint leaves the part under test as the program's own repaints left it.
wxPoint Pixel_Outside(const wxRect &client, const wxRect &wanted)
{
    for (const wxPoint &corner : {client.GetTopLeft(), client.GetBottomRight(), client.GetTopRight(),
                                  client.GetBottomLeft()})
        if (!wanted.Contains(corner))
            return corner;
    return client.GetBottomRight();
}

} // namespace

wxImage Screen_ReadSettled(wxWindow *window, const wxRect &area)
{
    const wxRect client(window->GetClientSize());
    const wxRect wanted = area.IsEmpty() ? client : area;
    // A repaint asked for now comes with every repaint the program asked for
    // before (GTK paints a window's whole invalid region at once): once its paint
    // event has been handled, the window has drawn what it was asked to, even
    // when it had not been mapped or painted at all when this was called.
    {
        PaintCount paints(window);
        window->RefreshRect(wxRect(Pixel_Outside(client, wanted), wxSize(1, 1)), false);
        if (!Events_WaitUntil([&paints] { return paints.m_count > 0; }))
        {
            ADD_FAILURE() << "the window never painted";
            return wxImage();
        }
    }
    wxImage previous;
    for (int round = 0; round < 100; ++round)
    {
        Events_Flush();
        // What GTK drew went out on the toolkit's own connection: once the server
        // has dealt with all of it, a read on another connection sees it.
        XSync(wxGetX11Display(), False);
        const wxRect rect(window->GetScreenPosition() + wanted.GetPosition(), wanted.GetSize());
        wxImage image = Screen_ReadRect(rect);
        if (round > 0 && image.GetSize() == previous.GetSize() &&
            std::equal(image.GetData(), image.GetData() + 3 * image.GetWidth() * image.GetHeight(), previous.GetData()))
            return image;
        previous = image;
        wxMilliSleep(20);
    }
    ADD_FAILURE() << "the window never stopped changing";
    return previous;
}
