#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <ParameterModulation.h>
#include <PluginLoadRoute.h>

#include <atomic>
#include <cstdint>
#include <vector>

// The processor behind the adapter in these tests: stereo in and out, two float parameters (a host
// may modulate the gain, not the mix) and a saved state that is not XML. Each block is multiplied
// by the gain plus its modulation, so the output shows which gain held at every frame. Static
// switches and the last instance made let a test reach it the way an editor or a failing system
// would.
class TestProcessor : public juce::AudioProcessor,
                      public format_core::ParameterModulation,
                      public format_core::RoutesPluginLoads
{
public:
    inline static bool prepareThrows = false;
    // Saves its state as JUCE's binary XML instead of raw bytes.
    inline static bool savesXml = false;
    inline static TestProcessor* lastCreated = nullptr;

    TestProcessor();
    ~TestProcessor() override;

    juce::AudioParameterFloat& gain() { return *gainParameter; }
    juce::AudioParameterFloat& mix() { return *mixParameter; }

    // Every document setStateInformation was handed, in order.
    const std::vector<std::vector<uint8_t>>& loadedStates() const { return loaded; }
    // The length of every block processBlock was handed, in order.
    const std::vector<int>& blockLengths() const { return lengths; }
    // The modulation offset the gain holds now.
    double gainOffset() const { return offset.load(); }

    // A load the user makes inside the plug-in, as an editor's preset menu makes one: it moves the
    // gain to the given value (and takes whether the load succeeds), through the adapter's route.
    bool loadAsItsEditorWould (const format_core::PresetIdentity& preset, float gainValue, bool succeeds);
    void setPluginLoadRoute (format_core::PluginLoadRoute* route) override { pluginLoadRoute = route; }

    const juce::String getName() const override { return "Adapter Test"; }
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    bool hasEditor() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool acceptsModulation (int parameterIndex) const override;
    void setModulationOffset (int parameterIndex, double normalisedOffset) noexcept override;

private:
    juce::AudioParameterFloat* gainParameter;
    juce::AudioParameterFloat* mixParameter;
    std::vector<std::vector<uint8_t>> loaded;
    std::vector<int> lengths;
    std::atomic<double> offset{0.0};
    format_core::PluginLoadRoute* pluginLoadRoute = nullptr;
};
