#pragma once

#include "HostMainLoop.h"

#include <cstdint>

namespace juce_embedding
{
    // Runs JUCE's message loop from a host's loop: JUCE's file descriptors (its message queue,
    // its X connection once a window exists) are watched by the host, and a host that watches
    // none lends a timer while an editor shows.
    //
    // JUCE's loop and its file descriptors belong to the loaded library, not to one party, so
    // one party's host at a time holds the registrations for all; when that party leaves, another
    // that has joined takes them over, or the host would watch each fd once per party. When the
    // last party leaves, JUCE's X connection gets its previous error handler back. Main thread only.
    class HostLoopRegistrations
    {
    public:
        // The loop must outlive its membership (until leave).
        static void join (HostMainLoop& loop);
        static void leave (HostMainLoop& loop);

        // An editor of any party was shown or hidden.
        static void editorShown();
        static void editorHidden();

        // The period asked of a host. Short enough for JUCE's 30 Hz animation timers (a host
        // rounds JUCE's timers up to its own tick), and under the 30 ms that some hosts take as
        // the most they will tick any plug-in's timers.
        static constexpr uint32_t timerPeriodMilliseconds = 10;
    };
} // namespace juce_embedding
