#include "screen_read.h"

#include <gtest/gtest.h>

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
