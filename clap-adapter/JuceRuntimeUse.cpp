#include "JuceRuntimeUse.h"

#include <juce_events/juce_events.h>

#include <mutex>

namespace clap_adapter
{
    namespace
    {
        // CLAP asks for a thread-safe entry; a host may also scan from another thread.
        std::mutex usersMutex;
        int users = 0;
    } // namespace

    JuceRuntimeUse::JuceRuntimeUse()
    {
        const std::lock_guard<std::mutex> lock (usersMutex);
        if (users++ == 0)
            juce::initialiseJuce_GUI();
    }

    JuceRuntimeUse::~JuceRuntimeUse()
    {
        const std::lock_guard<std::mutex> lock (usersMutex);
        if (--users == 0)
            juce::shutdownJuce_GUI();
    }
} // namespace clap_adapter
