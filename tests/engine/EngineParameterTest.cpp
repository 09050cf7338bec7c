#include "EngineParameter.h"
#include "PluginProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
    constexpr int steps = 1000;

    // Sweeps 0 … 1 and counts the values at which `reader` gives the engine another float than
    // the raw value automation leaves in a second processor: on a skewed range the raw value a
    // parameter ends up with is not simply the range's value of the normalised value, and a value
    // one float off is a different output level.
    void expectReadsAsAutomation (const char* id, const std::function<float (EngineParameter&, double)>& read,
                                  const std::function<void (CorvaneProcessor&)>& before = {})
    {
        CorvaneProcessor engine, automated;
        if (before)
            before (engine);
        auto& automatedParameter = *automated.parameters.getParameter (id);
        const auto& automatedRaw = *automated.parameters.getRawParameterValue (id);
        EngineParameter reader (engine.parameters, id);

        int mismatches = 0;
        std::string first;
        for (int step = 0; step <= steps; ++step)
        {
            const auto value = static_cast<double> (step) / steps;
            automatedParameter.setValueNotifyingHost (static_cast<float> (value));
            const auto engineReads = read (reader, value);
            if (engineReads != automatedRaw.load() && mismatches++ == 0)
                first = "at " + std::to_string (value) + ": " + juce::String (engineReads, 9).toStdString() +
                        " against " + juce::String (automatedRaw.load(), 9).toStdString();
        }
        EXPECT_EQ (mismatches, 0) << id << ": " << mismatches << " of " << steps + 1
                                  << " values read differently from automation, the first " << first;
    }
} // namespace

// A host's modulation must give the engine the very float that automation to the same sum gives.
TEST (EngineParameter, ModulationReadsWhatAutomationToTheSumWouldSetAcrossEveryRange)
{
    constexpr double base = 0.3;
    for (const auto* id : {"filter", "resonance", "delay", "reverb", "output"})
    {
        // As the adapter sets a host's value: the value in 0 … 1 as a float.
        double held = 0.0;
        expectReadsAsAutomation (
            id,
            [&held] (EngineParameter& reader, double sum)
            {
                // Offsets from the value the parameter holds, so the sums are exactly these.
                reader.setOffset (sum - held);
                return reader.engineValue();
            },
            [id, &held] (CorvaneProcessor& engine)
            {
                auto& parameter = *engine.parameters.getParameter (id);
                parameter.setValueNotifyingHost (static_cast<float> (base));
                held = static_cast<double> (parameter.getValue());
            });
    }
}

// A value a host staged for the rest of its call must sound as the parameter set to it will, or
// the call's last piece and the next call would differ where the parameter takes the value.
TEST (EngineParameter, AStagedValueReadsWhatSettingTheParameterGivesAcrossEveryRange)
{
    for (const auto* id : {"filter", "resonance", "delay", "delayTime", "reverb", "output"})
        expectReadsAsAutomation (id,
                                 [] (EngineParameter& reader, double value)
                                 {
                                     reader.stageHostValue (static_cast<float> (value));
                                     return reader.engineValue();
                                 });
}

// A modulation moves a staged value as it moves the parameter's own: from the value the host set.
TEST (EngineParameter, AModulationAddsToTheStagedValueNotToTheParameters)
{
    constexpr double staged = 0.25;
    for (const auto* id : {"filter", "resonance", "delay", "reverb", "output"})
        expectReadsAsAutomation (id,
                                 [] (EngineParameter& reader, double sum)
                                 {
                                     reader.stageHostValue (static_cast<float> (staged));
                                     reader.setOffset (sum - staged);
                                     return reader.engineValue();
                                 });
}
