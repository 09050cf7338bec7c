#include "JuceRuntimeUse.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <mutex>

namespace juce_embedding
{
    namespace
    {
        // A host may make instances on several threads at once (a scan beside the session).
        std::mutex usersMutex;
        int users = 0;

        // A host that keeps the library in a static object may destroy its last
        // instance from its static destructors, after JUCE's own singletons in this
        // library are gone. Shutting JUCE down then would touch destroyed objects; the
        // process is ending anyway, so it is skipped.
        std::atomic<bool> processIsExiting{false};

        // Made once JUCE is up, so at exit its destructor runs before JUCE's singletons
        // are destroyed, and before any host static destructor that was constructed
        // before the library was first used. A static object rather than std::atexit:
        // its destructor is tied to this library and also runs if the library is
        // unloaded first, where an atexit handler could be left pointing into unloaded
        // code (sanitizer runtimes keep atexit handlers in a list of their own).
        struct ProcessExitWatch
        {
            ~ProcessExitWatch() { processIsExiting = true; }
        };

        void watchForProcessExit() { [[maybe_unused]] static const ProcessExitWatch watch; }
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
} // namespace juce_embedding
