#include "JuceRuntimeUse.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace clap_adapter
{
    namespace
    {
        // CLAP asks for a thread-safe entry; a host may also scan from another thread.
        std::mutex usersMutex;
        int users = 0;

        // A host that keeps the library in a static object may call deinit from its
        // static destructors, after JUCE's own singletons in this library are gone.
        // Shutting JUCE down then would touch destroyed objects; the process is ending
        // anyway, so it is skipped.
        std::atomic<bool> processIsExiting{false};

        void noteProcessExit() { processIsExiting = true; }

        // Registered once JUCE is up, so at exit it runs before JUCE's singletons are
        // destroyed, and before any host static destructor that was constructed
        // before the library was first used.
        void watchForProcessExit()
        {
            [[maybe_unused]] static const bool registered = std::atexit (noteProcessExit) == 0;
        }
    } // namespace

    JuceRuntimeUse::JuceRuntimeUse()
    {
        const std::lock_guard<std::mutex> lock (usersMutex);
        if (users++ == 0)
        {
            juce::initialiseJuce_GUI();
            watchForProcessExit();
        }
    }

    JuceRuntimeUse::~JuceRuntimeUse()
    {
        const std::lock_guard<std::mutex> lock (usersMutex);
        if (--users == 0 && !processIsExiting)
            juce::shutdownJuce_GUI();
    }
} // namespace clap_adapter
