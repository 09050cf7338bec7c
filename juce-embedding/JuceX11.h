#pragma once

#include <chrono>

namespace juce_embedding::juce_x11
{
    // JUCE's own connection to the X server, the one its windows live on. Main thread.

    // Whether events wait, read by Xlib already or on the connection: those Xlib has read
    // no longer make the connection's fd readable, so polling the fd alone would leave them.
    bool hasPendingEvents();

    // The fd of JUCE's connection, or -1 while JUCE has none.
    int connectionFd();

    // Has the X server carry out JUCE's requests so far, so that the host's own connection
    // finds a window JUCE has just made.
    void flush();

    // Whether a window exists on JUCE's X server; a host that has not flushed its
    // requests may hand over a window the server doesn't know yet.
    bool windowExists (unsigned long window);
    // Whether the window exists on JUCE's X server within the time given: a host that defers
    // its XFlush may hand over a window its requests have not yet reached the server with,
    // and flush them from its other threads a moment later.
    bool waitForWindow (unsigned long window, std::chrono::milliseconds longest);

    // JUCE installs no X error handler inside a plug-in, and Xlib's default one ends
    // the whole host process on the first error (a window-manager atom missing on a
    // bare X server, a parent window the host destroyed first). Errors on JUCE's own
    // connection are dropped there, by that connection's converters, before Xlib calls
    // the process-wide handler. That handler is the host's and stays so: nothing of ours
    // is ever in it, so no handler the host or another library chains to leads into this
    // library once it is unloaded, whatever the order libraries come and go in. Opens
    // JUCE's connection if it has none yet.
    void installErrorHandler();
    // Gives JUCE's connection Xlib's own converters back.
    void removeErrorHandler();

    // JUCE moves the X input focus into its window on every button press, and the host's
    // keyboard (its shortcuts, the space bar that starts it) then goes dead until the user
    // clicks the host again. From here on JUCE's windows take the focus only while a text
    // field shows, for the user to type in it; every other control works by mouse. Undone
    // with removeErrorHandler, when JUCE's last window user is gone.
    void keepKeyboardFocusWithHost();
    // Once no text field shows, gives the keyboard back to the window that had it before one
    // took it, unless the user has moved on. After each run of JUCE's loop.
    void returnKeyboardFocusAfterTyping();
} // namespace juce_embedding::juce_x11
