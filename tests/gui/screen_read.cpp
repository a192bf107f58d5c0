#include "screen_read.h"

#include <gtest/gtest.h>

#include <algorithm>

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

wxImage Screen_ReadSettled(wxWindow *window, const wxRect &area)
{
    wxImage previous;
    for (int round = 0; round < 100; ++round)
    {
        // GTK hands what was painted to the X server on its frame clock.
        window->Update();
        Events_Flush();
        wxMilliSleep(20);
        Events_Flush();
        const wxRect client = area.IsEmpty() ? wxRect(window->GetClientSize()) : area;
        wxImage image = Screen_ReadRect(wxRect(window->GetScreenPosition() + client.GetPosition(), client.GetSize()));
        if (round > 0 && image.GetSize() == previous.GetSize() &&
            std::equal(image.GetData(), image.GetData() + 3 * image.GetWidth() * image.GetHeight(), previous.GetData()))
            return image;
        previous = image;
    }
    ADD_FAILURE() << "the window never stopped changing";
    return previous;
}
