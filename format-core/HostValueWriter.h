#pragma once

#include "ChangeOriginMarks.h"
#include "StagedHostValues.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace format_core
{
    // Sets a host's values on the processor's parameters, marked as the host's own so that they
    // are not reported back to it as edits.
    //
    // Within a call, a value goes to the processor's engine at once and to the parameter when the
    // call ends (publishStaged), when the processor stages values (StagedHostValues); otherwise the
    // parameter is set at once. Either way the engine hears each value from the piece of the call
    // it is timed at, so a call's pieces sound the same.
    //
    // Hosts resend unchanged values: one equal to the host's last for a parameter that still holds
    // what it left is skipped, since telling the listeners would cost their lock for nothing.
    // A parameter may store a value a hair off the one it was given (a skewed range's round
    // trip), hence both halves of "unchanged".
    //
    // Used by the one thread that talks to the host at a time (the audio thread while processing).
    // Nothing here allocates after construction, and no lock is taken but JUCE's own, uncontended
    // parameter-listener lock when a parameter is set.
    class HostValueWriter
    {
    public:
        HostValueWriter (juce::AudioProcessor& processor, ChangeOriginMarks& origins);

        HostValueWriter (const HostValueWriter&) = delete;
        HostValueWriter& operator= (const HostValueWriter&) = delete;

        // A normalised value for the parameter, 0 … 1.
        void write (juce::AudioProcessorParameter& parameter, float normalisedValue);

        // Sets each parameter a staged value is waiting for to the last one, then lets the engine
        // read the parameters again. Call it when the host's call ends.
        void publishStaged();

    private:
        void set (juce::AudioProcessorParameter& parameter, float normalisedValue);

        // Null when the processor stages nothing: then every value is set at once.
        StagedHostValues* const staging;
        ChangeOriginMarks& origins;

        // Per parameter (by index), the host's last value and what the parameter held after it,
        // and the value staged in this call, if any.
        struct ParameterRecord
        {
            juce::AudioProcessorParameter* parameter = nullptr;
            float sent = -1.0f;
            float held = -1.0f;
            bool staged = false;
            float stagedValue = 0.0f;
        };
        const size_t parameterCount;
        std::unique_ptr<ParameterRecord[]> records;
        bool anyStaged = false;
    };
} // namespace format_core
