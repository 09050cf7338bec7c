#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A processor of the tests' own with factory programs, as processors gain them: four programs,
// one of them nameless, each setting the one parameter ("gain") to a level of its own. Its state
// is the gain in JUCE's binary XML. No editor.
class NamedProgramsProcessor : public juce::AudioProcessor
{
public:
    struct Program
    {
        const char* name;
        float gain;
    };
    // The names hold what Turtle must escape.
    static constexpr Program programs[] = {
        {"Quiet", 0.25f},
        {"", 0.5f},
        {"Loud \"& Bright\"", 1.0f},
        {"Near <silence>", 0.0625f},
    };

    NamedProgramsProcessor();

    const juce::String getName() const override { return "Named Programs"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override;

    bool hasEditor() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    int getNumPrograms() override { return static_cast<int> (std::size (programs)); }
    int getCurrentProgram() override { return current; }
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

private:
    juce::AudioParameterFloat* gain;
    int current = 0;
};
