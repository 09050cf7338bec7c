#pragma once

#include <cstdint>

namespace juce_embedding
{
    // What a host lends a plug-in to run JUCE's loop on its main thread, whatever the format
    // calls it: a watch on file descriptors that calls back when one is readable, and a
    // periodic timer. Its callbacks run juce_loop::dispatchPending(). One per registering
    // party (a CLAP instance, a VST3 view), each with the host it was given. Main thread only.
    class HostMainLoop
    {
    public:
        virtual ~HostMainLoop() = default;

        // Whether the host took the fd; its callback comes whenever the fd is readable.
        virtual bool watchForReading (int fd) = 0;
        virtual void stopWatching (int fd) = 0;

        // Whether the host took the timer; at most one runs at a time.
        virtual bool startTimer (uint32_t periodMilliseconds) = 0;
        virtual void stopTimer() = 0;
    };
} // namespace juce_embedding
