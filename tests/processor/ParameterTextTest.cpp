/*
 * Checks three text formatters against raw values set right at their rounding and switching
 * thresholds, with one table case per expected text.
 */
#include "ParameterText.h"

#include <gtest/gtest.h>

// The texts at their thresholds, on raw parameter values. (Every other text is
// checked through the plug-in's CLAP interface.)
TEST (ParameterText, ThresholdsOnRawValues)
{
    struct Case
    {
        juce::String (*toText) (float);
        float raw;
        const char* text;
    };
    // Filter magnitudes under 0.01 read OFF, and the sign picks LP or HP. Percent halves go to the
    // even neighbour, 12.5 to 12 and 37.5 to 38. A value of -0.04 shows as 0.0 dB with no minus
    // sign.
    const Case cases[] = {
        {ParameterText::filter, 0.009f, "OFF"},       {ParameterText::filter, -0.009f, "OFF"},
        {ParameterText::filter, 0.01f, "HP 21 Hz"},   {ParameterText::filter, -0.01f, "LP 19.0 kHz"},
        {ParameterText::filter, -0.6f, "LP 833 Hz"},  {ParameterText::filter, -0.5f, "LP 1.41 kHz"},
        {ParameterText::filter, 0.9f, "HP 5.37 kHz"}, {ParameterText::filter, 1.0f, "HP 10.0 kHz"},
        {ParameterText::decibels, -0.04f, "0.0 dB"},  {ParameterText::decibels, -0.05f, "-0.1 dB"},
        {ParameterText::decibels, 0.05f, "+0.1 dB"},  {ParameterText::decibels, 0.0f, "0.0 dB"},
        {ParameterText::percent, 0.125f, "12%"},      {ParameterText::percent, 0.625f, "62%"},
        {ParameterText::percent, 0.375f, "38%"},      {ParameterText::percent, 1.0f, "100%"},
    };

    for (const auto& testCase : cases)
        EXPECT_EQ (testCase.toText (testCase.raw), testCase.text) << "raw value " << testCase.raw;
}
