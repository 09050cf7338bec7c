#pragma once

namespace juce_embedding
{
    // One user of the JUCE runtime (the message manager and JUCE's singletons) in this
    // loaded library: every plug-in instance, from its creation to its destruction.
    // The first user sets JUCE up on the host's main thread, which thereby becomes
    // JUCE's message thread; the last one shuts it down, so the host can unload the
    // library without JUCE threads or objects left behind. Main thread only.
    class JuceRuntimeUse
    {
    public:
        JuceRuntimeUse();
        ~JuceRuntimeUse();

        JuceRuntimeUse (const JuceRuntimeUse&) = delete;
        JuceRuntimeUse& operator= (const JuceRuntimeUse&) = delete;
    };
} // namespace juce_embedding
