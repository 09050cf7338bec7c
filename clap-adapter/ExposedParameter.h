#pragma once

#include <clap/ext/params.h>
#include <juce_audio_processors/juce_audio_processors.h>

namespace clap_adapter
{
    // One processor parameter as the host sees it: its CLAP id, range and units.
    // Continuous parameters travel normalised, 0..1. Discrete ones travel as their
    // step index, 0..steps-1, flagged stepped: CLAP truncates stepped values to whole
    // numbers, so a stepped 0..1 range would leave every step between the ends
    // unreachable.
    //
    // Only a continuous parameter is ever offered for modulation: an offset in steps
    // would be cut to whole steps the way CLAP cuts values, and jump where a modulator
    // means to glide.
    class ExposedParameter
    {
    public:
        // processorModulatesIt: the processor applies a modulation offset to this parameter
        // (see ParameterModulation).
        ExposedParameter (juce::AudioProcessorParameter& parameter, bool processorModulatesIt);

        clap_id id() const noexcept { return clapId; }
        juce::AudioProcessorParameter& parameter() const noexcept { return *source; }
        bool isModulatable() const noexcept { return modulatable; }

        void describe (clap_param_info_t& info) const;
        double currentValue() const;

        // Limits the value to the range; the caller has made sure it is finite.
        float toNormalised (double exposedValue) const noexcept;
        double toExposed (float normalisedValue) const noexcept;
        // A modulation amount in the host's units as an offset to the normalised value, for a
        // modulatable (so continuous) parameter; the caller has made sure it is finite. Limited
        // to -1 … +1: any offset beyond moves every value to the same end of the range.
        double toNormalisedOffset (double exposedAmount) const noexcept;

        bool valueToText (double exposedValue, char* display, uint32_t size) const;
        bool textToValue (const char* display, double& exposedValue) const;

    private:
        bool isStepped() const noexcept { return steps > 1; }

        juce::AudioProcessorParameter* source;
        clap_id clapId;
        int steps;
        bool modulatable;
    };
} // namespace clap_adapter
