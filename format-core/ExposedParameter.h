#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <optional>

namespace format_core
{
    // One processor parameter as every host sees it: a permanent number, its steps, whether a
    // host may modulate it, and its texts. Continuous parameters travel normalised, 0 … 1.
    // Discrete ones travel as their step index, 0 … steps-1, for formats whose hosts truncate
    // stepped values to whole numbers (a stepped 0 … 1 range would leave every step between the
    // ends unreachable); formats that carry discrete values normalised use the processor's own
    // normalised value, which is index / (steps - 1) as well.
    //
    // Only a continuous parameter is ever offered for modulation: an offset in steps would be
    // cut to whole steps the way values are, and jump where a modulator means to glide.
    class ExposedParameter
    {
    public:
        // processorModulatesIt: the processor applies a modulation offset to this parameter
        // (see ParameterModulation).
        ExposedParameter (juce::AudioProcessorParameter& parameter, bool processorModulatesIt);

        // Hosts store this number in their projects, so it comes from the parameter's permanent
        // id text (its JUCE hash), never from its position in the list.
        uint32_t id() const noexcept { return hostId; }
        juce::AudioProcessorParameter& parameter() const noexcept { return *source; }
        bool isModulatable() const noexcept { return modulatable; }
        bool isStepped() const noexcept { return steps > 1; }
        // The number of values a stepped parameter takes; 0 for a continuous one.
        int stepCount() const noexcept { return isStepped() ? steps : 0; }

        // The largest value in exposed terms: steps - 1 for a stepped parameter, else 1.
        double maximum() const noexcept { return isStepped() ? static_cast<double> (steps - 1) : 1.0; }
        double defaultValue() const;
        double currentValue() const;

        // Limits the value to the range; the caller has made sure it is finite.
        float toNormalised (double exposedValue) const noexcept;
        double toExposed (float normalisedValue) const noexcept;
        // A modulation amount in the host's units as an offset to the normalised value, for a
        // modulatable (so continuous) parameter; the caller has made sure it is finite. Limited
        // to -1 … +1: any offset beyond moves every value to the same end of the range.
        double toNormalisedOffset (double exposedAmount) const noexcept;

        // The text for an exposed value, cut to at most maximumLength characters; empty for a
        // non-finite value.
        std::optional<juce::String> textFor (double exposedValue, int maximumLength) const;
        // The exposed value for a host's UTF-8 text; empty when the text is not strict UTF-8 or
        // names no value.
        std::optional<double> valueForText (const char* utf8Text) const;

    private:
        juce::AudioProcessorParameter* source;
        uint32_t hostId;
        int steps;
        bool modulatable;
    };
} // namespace format_core
