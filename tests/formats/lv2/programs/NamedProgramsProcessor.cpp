/*
 * A stereo pass-through scaled by one gain parameter. Choosing a program sets that gain, and the
 * state saves only the gain, not the current program.
 */
#include "NamedProgramsProcessor.h"

NamedProgramsProcessor::NamedProgramsProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    auto parameter = std::make_unique<juce::AudioParameterFloat> (juce::ParameterID{"gain", 1}, "Gain",
                                                                  juce::NormalisableRange<float> (0.0f, 1.0f), 1.0f);
    // The raw pointer is kept before release hands ownership to the processor.
    gain = parameter.get();
    addParameter (parameter.release());
}

void NamedProgramsProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    buffer.applyGain (gain->get());
}

void NamedProgramsProcessor::setCurrentProgram (int index)
{
    // An out-of-range index changes neither the current program nor the gain.
    if (index < 0 || index >= getNumPrograms())
        return;
    current = index;
    // The parameter takes a normalised value. Its range is 0 to 1, so 0.25 stays 0.25.
    gain->setValueNotifyingHost (gain->convertTo0to1 (programs[index].gain));
}

const juce::String NamedProgramsProcessor::getProgramName (int index)
{
    // Index 1 and any out-of-range index both give an empty name.
    return index >= 0 && index < getNumPrograms() ? juce::String (programs[index].name) : juce::String();
}

void NamedProgramsProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    juce::XmlElement state ("NamedPrograms");
    state.setAttribute ("gain", static_cast<double> (gain->get()));
    copyXmlToBinary (state, destination);
}

void NamedProgramsProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Data that does not decode leaves the gain as it was. A missing "gain" attribute reads as 0
    // and silences the output.
    if (const auto state = getXmlFromBinary (data, sizeInBytes))
        gain->setValueNotifyingHost (gain->convertTo0to1 (static_cast<float> (state->getDoubleAttribute ("gain"))));
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new NamedProgramsProcessor(); }
