#include "X11ParentWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace claphost
{
    X11ParentWindow::X11ParentWindow (uint32_t widthInPixels, uint32_t heightInPixels, uint32_t backgroundRgb)
        : display (XOpenDisplay (nullptr)), width (widthInPixels), height (heightInPixels)
    {
        if (display == nullptr)
            return;

        window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, width, height, 0, 0, backgroundRgb);
        XMapWindow (display, window);
        // The plug-in talks to the server on a connection of its own: ours must have reached
        // the server first, or the window would not exist for it yet.
        XSync (display, False);
        windowExists = true;
    }

    X11ParentWindow::~X11ParentWindow()
    {
        if (display == nullptr)
            return;
        destroyWindow();
        XCloseDisplay (display);
    }

    void X11ParentWindow::destroyWindow()
    {
        if (!windowExists)
            return;
        XDestroyWindow (display, window);
        XSync (display, False);
        windowExists = false;
    }

    int X11ParentWindow::childCount() const
    {
        if (!windowExists)
            return -1;

        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return -1;
        if (children != nullptr)
            XFree (children);
        return static_cast<int> (count);
    }

    long X11ParentWindow::countPixels (uint32_t rgb) const
    {
        if (!windowExists)
            return -1;

        // The window is mapped at the origin and lies within the screen, which XGetImage
        // requires of a window it reads.
        auto* image = XGetImage (display, window, 0, 0, width, height, AllPlanes, ZPixmap);
        if (image == nullptr)
            return -1;

        long count = 0;
        for (int y = 0; y < static_cast<int> (height); ++y)
            for (int x = 0; x < static_cast<int> (width); ++x)
                if ((XGetPixel (image, x, y) & 0xFFFFFFul) == rgb)
                    ++count;
        XDestroyImage (image);
        return count;
    }
} // namespace claphost
