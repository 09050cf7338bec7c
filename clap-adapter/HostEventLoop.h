#pragma once

#include "HostExtensions.h"

namespace clap_adapter
{
    // Runs JUCE's message loop on the host's main thread (see juce_embedding's
    // HostLoopRegistrations): JUCE's messages, its timers and its X events are dispatched from
    // the host's watch on JUCE's file descriptors (posix-fd-support), from plug-in init on,
    // editor or not; a host without it gets a timer (timer-support) while an editor shows.
    // Every instance joins with its host, and one at a time holds the registrations for all.
    // Main thread only.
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
    };
} // namespace clap_adapter
