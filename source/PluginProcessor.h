#pragma once

#include "dsp/BipolarFilter.h"
#include "dsp/OnePole.h"
#include "dsp/PingPongDelay.h"
#include "dsp/ReverbStage.h"
#include "EngineParameter.h"

#include <CheckedStateLoad.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <ParameterModulation.h>
#include <PluginLoadRoute.h>
#include <StagedHostValues.h>

#include <atomic>
#include <limits>
#include <memory>

class CorvaneProcessor : public juce::AudioProcessor,
                         public format_core::CheckedStateLoad,
                         public format_core::ParameterModulation,
                         public format_core::RoutesPluginLoads,
                         public format_core::StagedHostValues
{
public:
    CorvaneProcessor();
    ~CorvaneProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    void reset() override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    // Only our own document: a hosted load of anything else is refused, not ignored.
    bool setStateInformationChecked (const void* data, int sizeInBytes) override;

    // The state as saving writes it. [main thread]
    juce::ValueTree stateToSave();
    // A state that StateDocumentReader (or a preset file) has already read; false for
    // anything else. [main thread]
    bool loadState (const juce::ValueTree& state);

    // Loads the user asks for in the editor (its preset menu, a paste) go through the plug-in
    // format's route, so the host hears of them as of its own loads and records no automation
    // for them; without a route (the standalone) they load directly. [main thread]
    void setPluginLoadRoute (format_core::PluginLoadRoute* route) override;
    bool loadFactoryPresetFromEditor (int index);
    bool loadStateFromEditor (const juce::ValueTree& state, const format_core::PresetIdentity& preset);

    // A CLAP host may modulate every parameter but the stepped delay time.
    bool acceptsModulation (int parameterIndex) const override;
    void setModulationOffset (int parameterIndex, double normalisedOffset) noexcept override;

    void stageHostValue (int parameterIndex, float normalisedValue) noexcept override;
    void endStagedHostValues() noexcept override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    // "1/4", "1/8 D", "1/8", "1/16", indexed by the "delayTime" choice.
    static const juce::StringArray& delayDivisionNames();
    // The reverb's settings for a "reverb" amount: the room grows with the send.
    static ReverbStage::Parameters reverbSettings (float reverbAmount);

    juce::AudioProcessorValueTreeState parameters;

    // Published for the editor. Peaks are linear output peaks since the editor last
    // collected them with exchange(0); hostBpm is the tempo the delay follows.
    std::atomic<float> peakLeft{0.0f};
    std::atomic<float> peakRight{0.0f};
    std::atomic<float> hostBpm{124.0f};

private:
    using LinearSmoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    // The factory preset last loaded as a program.
    int currentProgram = 0;
    // Null until a plug-in format's adapter gives one.
    format_core::PluginLoadRoute* pluginLoadRoute = nullptr;

    bool loadThroughRoute (const format_core::PresetIdentity& preset, const std::function<bool()>& load);
    bool loadProgram (int index);

    void processChunk (float* left, float* right, int n);

    void followHostTempo();
    float delayTimeInSamples() const;
    float outputGain (float decibels) noexcept;
    void updateReverbSettings();
    void updateFilterCoefficients (float position, float resonance) noexcept;
    void raisePeak (std::atomic<float>& peak, float chunkPeak) noexcept;

    // Every parameter as the engine reads it: the float ones with a CLAP host's modulation added.
    EngineParameter filterParam{parameters, "filter"};
    EngineParameter resonanceParam{parameters, "resonance"};
    EngineParameter delayParam{parameters, "delay"};
    EngineParameter delayTimeParam{parameters, "delayTime"};
    EngineParameter reverbParam{parameters, "reverb"};
    EngineParameter outputParam{parameters, "output"};
    static constexpr EngineParameter CorvaneProcessor::*engineParameters[] = {
        &CorvaneProcessor::filterParam, &CorvaneProcessor::resonanceParam, &CorvaneProcessor::delayParam,
        &CorvaneProcessor::delayTimeParam, &CorvaneProcessor::reverbParam, &CorvaneProcessor::outputParam};
    // What acceptsModulation and setModulationOffset look through: all but the stepped delay time.
    static constexpr EngineParameter CorvaneProcessor::*modulatedParameters[] = {
        &CorvaneProcessor::filterParam, &CorvaneProcessor::resonanceParam, &CorvaneProcessor::delayParam,
        &CorvaneProcessor::reverbParam, &CorvaneProcessor::outputParam};

    LinearSmoother filterSmoothed, resonanceSmoothed, delayAmountSmoothed, reverbAmountSmoothed, outputGainSmoothed,
        clipMixSmoothed;
    // In double: a float ramp of tens of thousands of samples gathers enough rounding
    // over its thousands of steps that the last step snaps by several samples, a click.
    juce::SmoothedValue<double, juce::ValueSmoothingTypes::Linear> delaySamplesSmoothed;

    float currentSampleRate = 44100.0f;

    BipolarFilter filterStages;
    // What the filter's coefficients were computed for: they depend on nothing else, so a
    // chunk that starts at the same values keeps them. NaN: none yet.
    float coefficientPosition = std::numeric_limits<float>::quiet_NaN();
    float coefficientResonance = std::numeric_limits<float>::quiet_NaN();
    PingPongDelay pingPongDelay;

    // The "output" level last turned into a gain, and that gain: the conversion (a power)
    // is made only when the level moves.
    float outputDecibels = std::numeric_limits<float>::quiet_NaN();
    float outputGainTarget = 1.0f;

    ReverbStage reverb;
    StereoOnePole sendHighPass;
    juce::AudioBuffer<float> reverbSendBuffer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneProcessor)
};
