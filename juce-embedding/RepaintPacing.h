#pragma once

namespace juce_embedding::repaint_pacing
{
    // JUCE paints its windows from a timer of its own at the display's refresh rate (100 Hz
    // where the display reports none, as Xvfb's), for as long as a window exists, whether or
    // not anything changed: every tick wakes the host's main thread, and an idle editor then
    // costs the host more in wake-ups than in drawing. The adapter paints what is pending at
    // the end of every dispatch of JUCE's loop instead, which is also sooner after the change,
    // and leaves JUCE's timer a tick a second. Main thread.

    // Tells JUCE the displays refresh once a second. Before a window is made, and before every
    // dispatch while windows exist: JUCE reads the rate again when a window is resized, and
    // may have read the displays afresh since (a monitor added).
    void slowJucesWindowTimers();

    // Paints every JUCE window's pending repaints now.
    void paintPendingRepaints();
} // namespace juce_embedding::repaint_pacing
