// The one place that sees Xlib: JUCE declares its X11 internals only to files that
// ask for the X headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

// XESetWireToError: Xlib's hook for the errors of one connection.
#include <X11/Xlibint.h>

#include "JuceX11.h"

#include <thread>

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

        // The connection whose errors we drop: JUCE may close its display and open another.
        ::Display* guardedDisplay = nullptr;

        // Xlib turns each error that arrives on a connection into an event with that
        // connection's converter for the error's code, and calls the process's handler only
        // when the converter returns True.
        Bool dropError (::Display*, XErrorEvent*, xError*) { return False; }

        // Error codes are one byte; 0 is no error.
        constexpr int firstErrorCode = 1, lastErrorCode = 255;

        // JUCE calls Xlib through a table of functions it looks up when its window system
        // starts; XSetInputFocus is reached from there alone (a button press's toFront, a
        // component taking the keyboard, a window manager's WM_TAKE_FOCUS).
        using SetInputFocus = juce::X11Symbols::XSetInputFocus;
        SetInputFocus jucesSetInputFocus = nullptr;

        // The window that had the keyboard when a text field took it, while the field has it.
        ::Window hostsFocus = None;
        bool holdsHostsFocus = false;

        bool showsTextField (const juce::Component& component)
        {
            if (const auto* field = dynamic_cast<const juce::TextEditor*> (&component))
                if (field->isShowing() && field->isEnabled() && !field->isReadOnly())
                    return true;
            for (const auto* child : component.getChildren())
                if (showsTextField (*child))
                    return true;
            return false;
        }

        // A text field on screen is one the user is about to type in (a name a prompt asks
        // for): only then do JUCE's windows need the keyboard.
        bool aTextFieldShows()
        {
            auto& desktop = juce::Desktop::getInstance();
            for (auto index = 0; index < desktop.getNumComponents(); ++index)
                if (const auto* window = desktop.getComponent (index); window != nullptr && showsTextField (*window))
                    return true;
            return false;
        }

        bool isJucesWindow (::Window window)
        {
            for (auto index = 0; index < juce::ComponentPeer::getNumPeers(); ++index)
                if (reinterpret_cast<::Window> (juce::ComponentPeer::getPeer (index)->getNativeHandle()) == window)
                    return true;
            return false;
        }

        ::Window focusedWindow (::Display* display)
        {
            ::Window focused = None;
            int revertTo = 0;
            XGetInputFocus (display, &focused, &revertTo);
            return focused;
        }

        void focusOnlyForTyping (::Display* display, ::Window window, int revertTo, ::Time time)
        {
            if (!aTextFieldShows())
                return;
            if (!holdsHostsFocus)
            {
                const auto focused = focusedWindow (display);
                if (!isJucesWindow (focused))
                {
                    hostsFocus = focused;
                    holdsHostsFocus = true;
                }
            }
            jucesSetInputFocus (display, window, revertTo, time);
        }

        void restoreSetInputFocus()
        {
            if (auto* symbols = juce::X11Symbols::getInstanceWithoutCreating())
                if (symbols->xSetInputFocus == focusOnlyForTyping && jucesSetInputFocus != nullptr)
                    symbols->xSetInputFocus = jucesSetInputFocus;
            jucesSetInputFocus = nullptr;
            holdsHostsFocus = false;
        }
    } // namespace

    void keepKeyboardFocusWithHost()
    {
        // The window system loads JUCE's table when it starts: our entry must come after.
        if (juceDisplay (true) == nullptr)
            return;
        auto* symbols = juce::X11Symbols::getInstanceWithoutCreating();
        if (symbols == nullptr || symbols->xSetInputFocus == focusOnlyForTyping)
            return;
        jucesSetInputFocus = symbols->xSetInputFocus;
        symbols->xSetInputFocus = focusOnlyForTyping;
    }

    void returnKeyboardFocusAfterTyping()
    {
        if (!holdsHostsFocus || aTextFieldShows())
            return;
        holdsHostsFocus = false;
        auto* display = juceDisplay (false);
        if (display == nullptr || jucesSetInputFocus == nullptr)
            return;
        // A user who has gone on to the host's window has the keyboard there already.
        if (!isJucesWindow (focusedWindow (display)))
            return;
        // A window the host has destroyed since is an X error, which our handler swallows.
        jucesSetInputFocus (display, hostsFocus, RevertToParent, CurrentTime);
        XFlush (display);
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

    bool waitForWindow (unsigned long window, std::chrono::milliseconds longest)
    {
        const auto giveUp = std::chrono::steady_clock::now() + longest;
        for (;;)
        {
            if (windowExists (window))
                return true;
            if (window == 0 || juceDisplay (false) == nullptr || std::chrono::steady_clock::now() >= giveUp)
                return false;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    }

    void installErrorHandler()
    {
        auto* display = juceDisplay (true);
        if (display == nullptr || display == guardedDisplay)
            return;
        for (auto code = firstErrorCode; code <= lastErrorCode; ++code)
            XESetWireToError (display, code, dropError);
        guardedDisplay = display;
    }

    void removeErrorHandler()
    {
        restoreSetInputFocus();
        auto* display = juceDisplay (false);
        // Null gives each code Xlib's own converter back.
        if (display != nullptr && display == guardedDisplay)
            for (auto code = firstErrorCode; code <= lastErrorCode; ++code)
                XESetWireToError (display, code, nullptr);
        guardedDisplay = nullptr;
    }
} // namespace juce_embedding::juce_x11
