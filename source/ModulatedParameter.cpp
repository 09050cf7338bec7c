#include "ModulatedParameter.h"

ModulatedParameter::ModulatedParameter (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId)
    : parameter (*tree.getParameter (parameterId)), raw (*tree.getRawParameterValue (parameterId))
{
}

float ModulatedParameter::modulatedValue (double amount) const noexcept
{
    // Summed in double, as the host sums its value and offset: 0.3f + 0.4f in float rounds to
    // the float above 0.7f, not to 0.7f itself.
    const auto modulated =
        static_cast<float> (juce::jlimit (0.0, 1.0, static_cast<double> (parameter.getValue()) + amount));
    // What the raw value would hold had the host set the parameter to the sum: the parameter
    // stores convertFrom0to1 of it, and the tree converts that to 0 … 1 and back once more.
    // The same chain makes a modulation sound exactly as the same move made by automation.
    return parameter.convertFrom0to1 (parameter.convertTo0to1 (parameter.convertFrom0to1 (modulated)));
}
