// The one place that sees Xlib: JUCE declares its X11 internals only to files that
// ask for the X headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "JuceX11.h"

namespace clap_adapter::juce_x11
{
    namespace
    {
        ::Display* juceDisplay (bool openIfNeeded)
        {
            // With openIfNeeded this may create JUCE's window system, and with it the display
            // connection; otherwise it only looks and gives null if none exists yet.
            auto* windowSystem =
                openIfNeeded ? juce::XWindowSystem::getInstance() : juce::XWindowSystem::getInstanceWithoutCreating();
            return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
        }

        XErrorHandler previousHandler = nullptr;
        bool installed = false;

        int ignoreErrorsOnJucesConnection (::Display* display, XErrorEvent* error)
        {
            // Errors on JUCE's own connection are swallowed. Errors on other connections go to the
            // handler that was set before ours, or are ignored if there was none.
            if (display == juceDisplay (false) || previousHandler == nullptr)
                return 0;
            return previousHandler (display, error);
        }
    } // namespace

    bool hasPendingEvents()
    {
        auto* display = juceDisplay (false);
        // QueuedAfterReading also reads what has arrived on the connection, so events not yet read
        // in still count.
        return display != nullptr && XEventsQueued (display, QueuedAfterReading) > 0;
    }

    int connectionFd()
    {
        auto* display = juceDisplay (false);
        // -1 until JUCE has opened its display.
        return display != nullptr ? ConnectionNumber (display) : -1;
    }

    bool windowExists (unsigned long window)
    {
        // Unlike the other queries, this one opens the display when needed.
        auto* display = juceDisplay (true);
        if (display == nullptr || window == 0)
            return false;

        XWindowAttributes attributes{};
        // A missing window is an X error, which our handler swallows; the call's
        // status tells.
        return XGetWindowAttributes (display, static_cast<::Window> (window), &attributes) != 0;
    }

    void installErrorHandler()
    {
        // Installing twice would store our own handler as the previous one, and it would then call
        // itself.
        if (installed)
            return;
        previousHandler = XSetErrorHandler (ignoreErrorsOnJucesConnection);
        installed = true;
    }

    void removeErrorHandler()
    {
        if (!installed)
            return;
        const auto current = XSetErrorHandler (previousHandler);
        // If another handler replaced ours since, it is put back, so only ours is undone.
        if (current != ignoreErrorsOnJucesConnection)
            XSetErrorHandler (current);
        installed = false;
        previousHandler = nullptr;
    }
} // namespace clap_adapter::juce_x11
