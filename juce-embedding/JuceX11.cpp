// The one place that sees Xlib: JUCE declares its X11 internals only to files that
// ask for the X headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "JuceX11.h"

namespace juce_embedding::juce_x11
{
    namespace
    {
        ::Display* juceDisplay (bool openIfNeeded)
        {
            auto* windowSystem =
                openIfNeeded ? juce::XWindowSystem::getInstance() : juce::XWindowSystem::getInstanceWithoutCreating();
            return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
        }

        XErrorHandler previousHandler = nullptr;
        bool installed = false;

        int ignoreErrorsOnJucesConnection (::Display* display, XErrorEvent* error)
        {
            if (display == juceDisplay (false) || previousHandler == nullptr)
                return 0;
            return previousHandler (display, error);
        }

        // JUCE calls Xlib through a table of functions it looks up when its window system
        // starts; XSetInputFocus is reached from there alone (a button press's toFront, a
        // component taking the keyboard, a window manager's WM_TAKE_FOCUS).
        using SetInputFocus = juce::X11Symbols::XSetInputFocus;
        SetInputFocus jucesSetInputFocus = nullptr;

        void leaveFocusAlone (::Display*, ::Window, int, ::Time) {}

        void restoreSetInputFocus()
        {
            if (auto* symbols = juce::X11Symbols::getInstanceWithoutCreating())
                if (symbols->xSetInputFocus == leaveFocusAlone && jucesSetInputFocus != nullptr)
                    symbols->xSetInputFocus = jucesSetInputFocus;
            jucesSetInputFocus = nullptr;
        }
    } // namespace

    void keepKeyboardFocusWithHost()
    {
        // The window system loads JUCE's table when it starts: our entry must come after.
        if (juceDisplay (true) == nullptr)
            return;
        auto* symbols = juce::X11Symbols::getInstanceWithoutCreating();
        if (symbols == nullptr || symbols->xSetInputFocus == leaveFocusAlone)
            return;
        jucesSetInputFocus = symbols->xSetInputFocus;
        symbols->xSetInputFocus = leaveFocusAlone;
    }

    bool hasPendingEvents()
    {
        auto* display = juceDisplay (false);
        return display != nullptr && XEventsQueued (display, QueuedAfterReading) > 0;
    }

    int connectionFd()
    {
        auto* display = juceDisplay (false);
        return display != nullptr ? ConnectionNumber (display) : -1;
    }

    void flush()
    {
        if (auto* display = juceDisplay (false))
            XSync (display, False);
    }

    bool windowExists (unsigned long window)
    {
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
        if (installed)
            return;
        previousHandler = XSetErrorHandler (ignoreErrorsOnJucesConnection);
        installed = true;
    }

    void removeErrorHandler()
    {
        restoreSetInputFocus();
        if (!installed)
            return;
        const auto current = XSetErrorHandler (previousHandler);
        if (current != ignoreErrorsOnJucesConnection)
            XSetErrorHandler (current);
        installed = false;
        previousHandler = nullptr;
    }
} // namespace juce_embedding::juce_x11
