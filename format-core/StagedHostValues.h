#pragma once

namespace format_core
{
    // Optional, for a processor whose engine can follow a host's value before the parameter itself
    // holds it. Within a host call split at its events, each value then reaches the engine from its
    // own frame, while the parameter is set once, when the call ends, with the last value the call
    // gave it: the parameter's listeners (JUCE's listener lock, a value tree's conversions, the
    // editor) run once per parameter and call instead of once per event.
    class StagedHostValues
    {
    public:
        virtual ~StagedHostValues() = default;

        // From the next processBlock on, the engine reads the parameter at this index (of
        // getParameters()) exactly as it would once the parameter has been set to this normalised
        // value through setValueNotifyingHost, modulation included. [audio thread] No lock, no
        // allocation: it runs between the pieces of a call.
        virtual void stageHostValue (int parameterIndex, float normalisedValue) noexcept = 0;

        // The engine reads the parameters themselves again. The adapter calls it after setting
        // each staged parameter to its last staged value, so what the engine reads doesn't move.
        // [audio thread, or the main thread while nothing processes]
        virtual void endStagedHostValues() noexcept = 0;
    };
} // namespace format_core
