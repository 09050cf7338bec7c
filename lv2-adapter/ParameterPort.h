#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>
#include <vector>

namespace lv2_adapter
{
    // One processor parameter as an LV2 control input port, in the parameter's own terms: the
    // plain values of its range (the values the processor reads), not JUCE's normalised 0 … 1.
    // A discrete parameter with a step of 1 is an integer port, one that names its steps an
    // enumeration with a scale point per step, a boolean one a toggle. Conversions never
    // allocate (audio thread); the describing functions may.
    class ParameterPort
    {
    public:
        explicit ParameterPort (juce::AudioProcessorParameter& parameter);

        juce::AudioProcessorParameter& parameter() const noexcept { return *source; }

        // The port symbol: the parameter's id text, made a C identifier as LV2 asks.
        std::string symbol() const;
        std::string name() const;
        // An LV2 unit's local name (in http://lv2plug.in/ns/extensions/units#) for the
        // parameter's label, or empty when the label names none.
        std::string unit() const;

        float minimum() const noexcept { return lowest; }
        float maximum() const noexcept { return highest; }
        float defaultValue() const;
        float currentValue() const;

        bool isInteger() const noexcept { return integer; }
        bool isToggled() const noexcept { return toggled; }

        struct ScalePoint
        {
            float value;
            std::string label;
        };
        // The named steps of an enumeration, in order; empty for any other port.
        std::vector<ScalePoint> scalePoints() const;

        // A finite plain value, limited to the range (and to a whole step where the port is
        // integer), as the parameter's normalised value.
        float toNormalised (float plainValue) const noexcept;
        float toPlain (float normalisedValue) const noexcept;

    private:
        juce::AudioProcessorParameter* source;
        const juce::RangedAudioParameter* ranged;
        float lowest = 0.0f;
        float highest = 1.0f;
        bool integer = false;
        bool toggled = false;
    };
} // namespace lv2_adapter
