#pragma once

#include <juce_core/juce_core.h>

// Value <-> text conversions of the plug-in's parameters. Pure functions: hosts
// may call them from any thread.
namespace ParameterText
{
    // "OFF" near the centre, else the side and the cutoff: "HP 447 Hz", "LP 1.41 kHz".
    juce::String filter (float position);
    // Reads the filter's own texts back ("HP 447 Hz", "lp 1.41 khz", "OFF") to a
    // position that shows the same text; any other text is read as a position
    // ("0.5" -> +0.5).
    float fromFilter (const juce::String& text);

    // 0...1 as a whole percentage, halves to even: "25%".
    juce::String percent (float value);
    float fromPercent (const juce::String& text);

    // "+6.0 dB", "-12.0 dB"; never "-0.0 dB".
    juce::String decibels (float value);

    // The leading decimal number of a text ("-6 dB" -> -6); 0 when there is none.
    float leadingNumber (const juce::String& text);
} // namespace ParameterText
