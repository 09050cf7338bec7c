/*
 * Finds a program's top-level window, prepares the atoms and sends the close request that a window
 * manager would, all directly through Xlib. findViewable lists the root's children and checks each
 * for being viewable and for its name, with a silent error handler in place only for that search.
 * askToClose sends the WM_DELETE_WINDOW protocol message straight to the window.
 */
#include "X11Windows.h"

#include <X11/Xutil.h>

namespace
{
    std::string windowName (Display* display, Window window)
    {
        XTextProperty property{};
        if (XGetWMName (display, window, &property) == 0 || property.value == nullptr)
            return {};
        // The name is built from nitems bytes, not read up to a terminator, and the property's
        // buffer is freed once it has been copied.
        std::string name (reinterpret_cast<const char*> (property.value), property.nitems);
        XFree (property.value);
        return name;
    }

    std::optional<Window> findViewableWhileErrorsPass (Display* display, const std::string& name)
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
            return std::nullopt;

        std::optional<Window> found;
        // Stops at the first match, so later windows with the same name are never looked at.
        for (unsigned int i = 0; i < count && !found.has_value(); ++i)
        {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable &&
                windowName (display, children[i]) == name)
                found = children[i];
        }
        if (children != nullptr)
            XFree (children);
        return found;
    }
} // namespace

namespace X11Windows
{
    std::optional<Window> findViewable (Display* display, const std::string& name)
    {
        // A window may go between the listing and the question about it (a program makes and
        // drops windows as it starts): Xlib's default handler would end the test for that.
        const auto previousHandler = XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
        const auto found = findViewableWhileErrorsPass (display, name);
        // Without the sync, errors from requests still queued could arrive after the previous
        // handler is back in place.
        XSync (display, False);
        XSetErrorHandler (previousHandler);
        return found;
    }

    void internWindowManagerAtoms (Display* display)
    {
        for (const char* name : {"WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_NET_WM_PING"})
            XInternAtom (display, name, False);
        XFlush (display);
    }

    void askToClose (Display* display, Window window)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long> (XInternAtom (display, "WM_DELETE_WINDOW", False));
        // The event is sent with an empty event mask, so Xlib delivers it to the client that
        // created the window.
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent (display, window, False, NoEventMask, &event);
        XFlush (display);
    }
} // namespace X11Windows
