#include "ParameterText.h"

#include "dsp/FilterLaws.h"

namespace ParameterText
{
    juce::String filter (float position)
    {
        constexpr float offThreshold = 0.01f;
        if (std::abs (position) < offThreshold)
            return "OFF";

        const juce::String prefix = FilterLaws::isHighPass (position) ? "HP " : "LP ";
        const auto hz = FilterLaws::cutoffHz (position);
        if (hz < 1000.0f)
            return prefix + juce::String (juce::roundToInt (hz)) + " Hz";

        const auto decimals = hz < 10000.0f ? 2 : 1;
        return prefix + juce::String (static_cast<double> (hz / 1000.0f), decimals) + " kHz";
    }

    juce::String percent (float value) { return juce::String (juce::roundToInt (value * 100.0f)) + "%"; }

    float fromPercent (const juce::String& text) { return leadingNumber (text) / 100.0f; }

    juce::String decibels (float value)
    {
        if (std::abs (value) < 0.05f)
            return "0.0 dB";
        return (value > 0.0f ? "+" : "") + juce::String (static_cast<double> (value), 1) + " dB";
    }

    float leadingNumber (const juce::String& text) { return text.getFloatValue(); }
} // namespace ParameterText
