#include "ModulatedParameter.h"
#include "PluginProcessor.h"

#include <gtest/gtest.h>

#include <string>

// A host's modulation must give the engine the very float that automation to the same sum gives:
// on a skewed range the raw value a parameter ends up with is not simply the range's value of the
// normalised sum, and a value one float off is a different output level.
TEST (ModulatedParameter, ReadsWhatAutomationToTheSumWouldSetAcrossEveryRange)
{
    const char* ids[] = {"filter", "resonance", "delay", "reverb", "output"};
    constexpr double base = 0.3;
    constexpr int steps = 1000;

    for (const auto* id : ids)
    {
        CorvaneProcessor modulated, automated;
        auto& modulatedParameter = *modulated.parameters.getParameter (id);
        auto& automatedParameter = *automated.parameters.getParameter (id);
        const auto& automatedRaw = *automated.parameters.getRawParameterValue (id);
        // As the adapter sets a host's value: the value in 0 … 1 as a float.
        modulatedParameter.setValueNotifyingHost (static_cast<float> (base));
        const auto held = static_cast<double> (modulatedParameter.getValue());
        ModulatedParameter reader (modulated.parameters, id);

        int mismatches = 0;
        std::string first;
        for (int step = 0; step <= steps; ++step)
        {
            // Offsets from the value the parameter holds, so the sums are exactly these.
            const auto sum = static_cast<double> (step) / steps;
            reader.setOffset (sum - held);
            automatedParameter.setValueNotifyingHost (static_cast<float> (sum));
            if (reader.engineValue() != automatedRaw.load() && mismatches++ == 0)
                first = "at " + std::to_string (sum) + ": " + juce::String (reader.engineValue(), 9).toStdString() +
                        " against " + juce::String (automatedRaw.load(), 9).toStdString();
        }
        EXPECT_EQ (mismatches, 0) << id << ": " << mismatches << " of " << steps + 1
                                  << " sums read differently from automation, the first " << first;
    }
}
