#include "EngineParameter.h"

EngineParameter::EngineParameter (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId)
    : parameter (*tree.getParameter (parameterId)), raw (*tree.getRawParameterValue (parameterId))
{
}

void EngineParameter::stageHostValue (float normalisedValue) noexcept
{
    // The parameter stores convertFrom0to1 of what it is given and reports that in 0 … 1.
    stagedNormalised = parameter.convertTo0to1 (parameter.convertFrom0to1 (normalisedValue));
    stagedRaw = parameter.convertFrom0to1 (stagedNormalised);
    staged = true;
}

float EngineParameter::rawAfterSetting (float normalisedValue) const noexcept
{
    // The parameter stores convertFrom0to1 of the value, and the tree converts that to 0 … 1 and
    // back once more. The same chain makes a modulation or a staged value sound exactly as the
    // same move made by automation.
    return parameter.convertFrom0to1 (parameter.convertTo0to1 (parameter.convertFrom0to1 (normalisedValue)));
}

float EngineParameter::modulatedValue (float normalisedBase, double amount) const noexcept
{
    // Summed in double, as the host sums its value and offset: 0.3f + 0.4f in float rounds to
    // the float above 0.7f, not to 0.7f itself.
    const auto modulated = static_cast<float> (juce::jlimit (0.0, 1.0, static_cast<double> (normalisedBase) + amount));
    return rawAfterSetting (modulated);
}
