#pragma once

#include "HostExtensions.h"

#include <vector>

namespace clap_adapter
{
    // Runs JUCE's message loop on the host's main thread: JUCE's messages, its timers
    // and its X events are dispatched from the host's watch on JUCE's file descriptors
    // (posix-fd-support), from plug-in init on, editor or not; a host without it gets a
    // timer (timer-support) while an editor shows.
    //
    // JUCE's loop and its file descriptors belong to the loaded library, not to an
    // instance, so one instance at a time holds the host registrations for all; when
    // it goes, another living instance takes them over, or the host would watch each
    // fd once per instance. Main thread only.
    class HostEventLoop
    {
    public:
        // Whether the host lets us run a loop at all.
        static bool canRunOn (const HostExtensions& host);

        static void join (const HostExtensions& host);
        static void leave (const HostExtensions& host);

        // An editor of any instance was shown or hidden.
        static void editorShown();
        static void editorHidden();

        // From the host's timer and fd callbacks of any instance.
        static void dispatchPending();

        // The period asked of the host. Short enough for JUCE's 30 Hz animation timers
        // (a host rounds JUCE's timers up to its own tick), and under the 30 ms that
        // some hosts take as the most they will tick any plug-in's timers.
        static constexpr uint32_t timerPeriodMilliseconds = 10;
    };
} // namespace clap_adapter
