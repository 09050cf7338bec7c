#pragma once

#include <juce_core/juce_core.h>

// Value <-> text conversions of the plug-in's parameters. Pure functions: hosts
// may call them from any thread.
namespace ParameterText
{
    // "OFF" near the centre, else the side and the cutoff: "HP 447 Hz", "LP 1.41 kHz".
    juce::String filter (float position);

    // 0...1 as a whole percentage, halves to even: "25%".
    juce::String percent (float value);
    float fromPercent (const juce::String& text);

    // "+6.0 dB", "-12.0 dB"; never "-0.0 dB".
    juce::String decibels (float value);

    // The leading decimal number of a text ("-6 dB" -> -6); 0 when there is none.
    float leadingNumber (const juce::String& text);
} // namespace ParameterText
