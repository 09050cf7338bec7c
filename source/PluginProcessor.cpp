#include "PluginProcessor.h"

#include "dsp/SoftClip.h"
#include "ParameterText.h"
#include "PluginEditor.h"
#include "presets/FactoryBank.h"
#include "state/StateDocumentReader.h"
#include "state/StateDocumentType.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Note lengths of the "delayTime" divisions, in quarter-note beats.
    constexpr float divisionBeats[] = {1.0f, 0.75f, 0.5f, 0.25f};

    // Ramp lengths stay in double: JUCE floors seconds x rate, and 0.04f x 48000
    // would lose a sample.
    constexpr double filterRampSeconds = 0.04;
    constexpr double levelRampSeconds = 0.05;
    constexpr double delayTimeRampSeconds = 0.3;

    constexpr float minTempoBpm = 20.0f;
    constexpr float maxTempoBpm = 300.0f;

    // Below -80 dBFS a tail no longer needs the soft clipper in circuit.
    constexpr float clipperEngageLevel = 1.0e-4f;
    // A smaller room-size move is inaudible and not worth the reverb's recalculation.
    constexpr float roomSizeTolerance = 0.002f;
    // 2 pi x 300 Hz as a single-precision constant.
    constexpr float twoPiSendHighPassHz = 1884.9557f;

    const juce::Identifier stateVersionProperty{"stateVersion"};
    constexpr int stateVersion = 1;

    int delayDivisionIndex (float rawChoice) { return juce::jlimit (0, 3, static_cast<int> (rawChoice)); }

    // +60 dBFS: far above any real signal, far below where the filter's and the
    // reverb's sums overflow.
    constexpr float largestInput = 1000.0f;

    // Host input is outside our control: a NaN or infinity entering the filter,
    // the feedback lines or the reverb would poison them until a reset, and so would
    // a finite value near the float limit, whose first sums overflow.
    float usableInput (float sample) noexcept
    {
        return std::isfinite (sample) ? juce::jlimit (-largestInput, largestInput, sample) : 0.0f;
    }

    // Whether any sample lies beyond +-limit. While a tail sounds the first sample tells, so
    // the test costs next to nothing per chunk.
    bool anyBeyond (const float* samples, int n, float limit) noexcept
    {
        return std::any_of (samples, samples + n, [limit] (float sample) { return std::abs (sample) > limit; });
    }
} // namespace

CorvaneProcessor::CorvaneProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, stateDocumentType, createParameterLayout())
{
}

CorvaneProcessor::~CorvaneProcessor() = default;

const juce::StringArray& CorvaneProcessor::delayDivisionNames()
{
    static const juce::StringArray names{"1/4", "1/8 D", "1/8", "1/16"};
    return names;
}

juce::AudioProcessorValueTreeState::ParameterLayout CorvaneProcessor::createParameterLayout()
{
    using Float = juce::AudioParameterFloat;
    using Attributes = juce::AudioParameterFloatAttributes;
    using Range = juce::NormalisableRange<float>;

    const auto percentAttributes =
        Attributes()
            .withStringFromValueFunction ([] (float value, int) { return ParameterText::percent (value); })
            .withValueFromStringFunction ([] (const juce::String& text) { return ParameterText::fromPercent (text); });

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<Float> (
        juce::ParameterID{"filter", 1}, "Filter", Range (-1.0f, 1.0f, 0.0f, 1.0f), 0.0f,
        Attributes()
            .withStringFromValueFunction ([] (float value, int) { return ParameterText::filter (value); })
            .withValueFromStringFunction ([] (const juce::String& text) { return ParameterText::fromFilter (text); })));
    layout.add (std::make_unique<Float> (juce::ParameterID{"resonance", 1}, "Resonance", Range (0.0f, 1.0f, 0.0f, 1.0f),
                                         0.25f, percentAttributes));
    layout.add (std::make_unique<Float> (juce::ParameterID{"delay", 1}, "Delay", Range (0.0f, 1.0f, 0.0f, 1.0f), 0.0f,
                                         percentAttributes));
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID{"delayTime", 1}, "Delay Time",
                                                              delayDivisionNames(), 1));
    layout.add (std::make_unique<Float> (juce::ParameterID{"reverb", 1}, "Reverb", Range (0.0f, 1.0f, 0.0f, 1.0f), 0.0f,
                                         percentAttributes));
    layout.add (std::make_unique<Float> (
        juce::ParameterID{"output", 1}, "Output", Range (-24.0f, 6.0f, 0.0f, 1.6f), 0.0f,
        Attributes()
            .withLabel ("dB")
            .withStringFromValueFunction ([] (float value, int) { return ParameterText::decibels (value); })
            .withValueFromStringFunction ([] (const juce::String& text)
                                          { return ParameterText::leadingNumber (text); })));
    return layout;
}

const juce::String CorvaneProcessor::getName() const { return "Corvane"; }
double CorvaneProcessor::getTailLengthSeconds() const { return 10.0; }
bool CorvaneProcessor::acceptsMidi() const { return false; }
bool CorvaneProcessor::producesMidi() const { return false; }
bool CorvaneProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* CorvaneProcessor::createEditor() { return new CorvaneEditor (*this); }
bool CorvaneProcessor::hasEditor() const { return true; }

// The programs are the factory bank, in its order: the JUCE formats show them in hosts'
// program lists (VST3) and as presets (LV2), and the standalone offers them.
int CorvaneProcessor::getNumPrograms() { return static_cast<int> (FactoryBank::presets().size()); }
int CorvaneProcessor::getCurrentProgram() { return currentProgram; }

void CorvaneProcessor::setCurrentProgram (int index) { loadProgram (index); }

bool CorvaneProcessor::loadProgram (int index)
{
    const auto& bank = FactoryBank::presets();
    if (index < 0 || index >= static_cast<int> (bank.size()))
        return false;
    // A state load, as a host loading a project makes one.
    const auto state = FactoryBank::stateOf (bank[static_cast<size_t> (index)]);
    if (!setStateInformationChecked (state.getData(), static_cast<int> (state.getSize())))
        return false;
    currentProgram = index;
    updateHostDisplay (ChangeDetails().withProgramChanged (true));
    return true;
}

const juce::String CorvaneProcessor::getProgramName (int index)
{
    const auto& bank = FactoryBank::presets();
    return index >= 0 && index < static_cast<int> (bank.size()) ? bank[static_cast<size_t> (index)].name
                                                                : juce::String();
}

// The factory bank's names are part of the plug-in.
void CorvaneProcessor::changeProgramName (int, const juce::String&) {}

bool CorvaneProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == out;
}

//==============================================================================
void CorvaneProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (const auto xml = stateToSave().createXml())
        copyXmlToBinary (*xml, destData);
}

juce::ValueTree CorvaneProcessor::stateToSave()
{
    auto state = parameters.copyState();
    state.setProperty (stateVersionProperty, stateVersion, nullptr);
    return state;
}

bool CorvaneProcessor::loadState (const juce::ValueTree& state)
{
    if (!state.isValid())
        return false;
    parameters.replaceState (state.createCopy());
    return true;
}

void CorvaneProcessor::setPluginLoadRoute (format_core::PluginLoadRoute* route) { pluginLoadRoute = route; }

bool CorvaneProcessor::loadFactoryPresetFromEditor (int index)
{
    const auto& bank = FactoryBank::presets();
    if (index < 0 || index >= static_cast<int> (bank.size()))
        return false;
    const format_core::PresetIdentity preset{format_core::PresetIdentity::Kind::factory,
                                             bank[static_cast<size_t> (index)].key};
    return loadThroughRoute (preset, [this, index] { return loadProgram (index); });
}

bool CorvaneProcessor::loadStateFromEditor (const juce::ValueTree& state, const format_core::PresetIdentity& preset)
{
    return loadThroughRoute (preset, [this, &state] { return loadState (state); });
}

bool CorvaneProcessor::loadThroughRoute (const format_core::PresetIdentity& preset, const std::function<bool()>& load)
{
    return pluginLoadRoute != nullptr ? pluginLoadRoute->loadFromPlugin (preset, load) : load();
}

void CorvaneProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Anything that is not our document is ignored and the current settings stay.
    setStateInformationChecked (data, sizeInBytes);
}

bool CorvaneProcessor::setStateInformationChecked (const void* data, int sizeInBytes)
{
    if (sizeInBytes <= 0)
        return false;

    const auto state =
        StateDocumentReader (parameters.state.getType()).readBinary (data, static_cast<size_t> (sizeInBytes));
    if (!state.isValid())
        return false;

    parameters.replaceState (state);
    return true;
}

bool CorvaneProcessor::acceptsModulation (int parameterIndex) const
{
    return std::any_of (std::begin (modulatedParameters), std::end (modulatedParameters),
                        [this, parameterIndex] (auto member) { return (this->*member).index() == parameterIndex; });
}

void CorvaneProcessor::setModulationOffset (int parameterIndex, double normalisedOffset) noexcept
{
    for (const auto member : modulatedParameters)
        if ((this->*member).index() == parameterIndex)
            (this->*member).setOffset (normalisedOffset);
}

void CorvaneProcessor::stageHostValue (int parameterIndex, float normalisedValue) noexcept
{
    for (const auto member : engineParameters)
        if ((this->*member).index() == parameterIndex)
            (this->*member).stageHostValue (normalisedValue);
}

void CorvaneProcessor::endStagedHostValues() noexcept
{
    for (const auto member : engineParameters)
        (this->*member).endStaging();
}

//==============================================================================
void CorvaneProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    currentSampleRate = static_cast<float> (sampleRate);

    filterSmoothed.reset (sampleRate, filterRampSeconds);
    resonanceSmoothed.reset (sampleRate, filterRampSeconds);
    delayAmountSmoothed.reset (sampleRate, levelRampSeconds);
    reverbAmountSmoothed.reset (sampleRate, levelRampSeconds);
    outputGainSmoothed.reset (sampleRate, levelRampSeconds);
    delaySamplesSmoothed.reset (sampleRate, delayTimeRampSeconds);
    clipMixSmoothed.reset (sampleRate, levelRampSeconds);

    const auto effectActive =
        filterParam.engineValue() != 0.0f || delayParam.engineValue() > 0.0f || reverbParam.engineValue() > 0.0f;
    clipMixSmoothed.setCurrentAndTargetValue (effectActive ? 1.0f : 0.0f);

    filterSmoothed.setCurrentAndTargetValue (filterParam.engineValue());
    resonanceSmoothed.setCurrentAndTargetValue (resonanceParam.engineValue());
    delayAmountSmoothed.setCurrentAndTargetValue (delayParam.engineValue());
    reverbAmountSmoothed.setCurrentAndTargetValue (reverbParam.engineValue());
    outputGainSmoothed.setCurrentAndTargetValue (outputGain (outputParam.engineValue()));

    pingPongDelay.prepare (sampleRate);
    delaySamplesSmoothed.setCurrentAndTargetValue (delayTimeInSamples());

    reverb.setSampleRate (sampleRate);
    sendHighPass.setCutoff (twoPiSendHighPassHz, currentSampleRate);
    // The coefficients depend on the rate too.
    coefficientPosition = std::numeric_limits<float>::quiet_NaN();

    reverbSendBuffer.setSize (2, std::max (samplesPerBlock, 1));

    reset();
}

void CorvaneProcessor::releaseResources() {}

void CorvaneProcessor::reset()
{
    sendHighPass.reset();
    filterStages.reset();
    pingPongDelay.reset();
    reverb.reset();
}

//==============================================================================
void CorvaneProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();
    const auto numInputs = getTotalNumInputChannels();
    const auto numOutputs = getTotalNumOutputChannels();

    for (auto channel = numInputs; channel < numOutputs; ++channel)
        buffer.clear (channel, 0, numSamples);

    if (numSamples == 0 || numOutputs == 0)
        return;

    followHostTempo();

    delaySamplesSmoothed.setTargetValue (delayTimeInSamples());
    filterSmoothed.setTargetValue (filterParam.engineValue());
    resonanceSmoothed.setTargetValue (resonanceParam.engineValue());
    delayAmountSmoothed.setTargetValue (delayParam.engineValue());
    reverbAmountSmoothed.setTargetValue (reverbParam.engineValue());
    outputGainSmoothed.setTargetValue (outputGain (outputParam.engineValue()));

    updateReverbSettings();

    auto* left = buffer.getWritePointer (0);
    auto* right = numOutputs >= 2 && buffer.getNumChannels() >= 2 ? buffer.getWritePointer (1) : nullptr;

    const auto chunk = reverbSendBuffer.getNumSamples();
    if (chunk <= 0)
        return;

    for (int start = 0; start < numSamples; start += chunk)
        processChunk (left + start, right != nullptr ? right + start : nullptr, std::min (chunk, numSamples - start));
}

void CorvaneProcessor::followHostTempo()
{
    const auto* hostPlayHead = getPlayHead();
    if (hostPlayHead == nullptr)
        return;

    const auto position = hostPlayHead->getPosition();
    if (!position.hasValue())
        return;

    const auto bpm = position->getBpm();
    // A non-finite tempo would make the delay's read position NaN: keep the last one.
    // Relaxed: the editor reads the value alone, and a plain store costs less per block.
    if (bpm.hasValue() && std::isfinite (*bpm))
        hostBpm.store (juce::jlimit (minTempoBpm, maxTempoBpm, static_cast<float> (*bpm)), std::memory_order_relaxed);
}

float CorvaneProcessor::delayTimeInSamples() const
{
    const auto beats = divisionBeats[delayDivisionIndex (delayTimeParam.engineValue())];
    const auto samples = 60.0f / hostBpm.load (std::memory_order_relaxed) * beats * currentSampleRate;
    return samples < 1.0f ? 1.0f : std::min (samples, pingPongDelay.maxDelaySamples());
}

float CorvaneProcessor::outputGain (float decibels) noexcept
{
    // NaN never equals itself, so the first call converts.
    if (decibels != outputDecibels)
    {
        outputDecibels = decibels;
        outputGainTarget = juce::Decibels::decibelsToGain (decibels);
    }
    return outputGainTarget;
}

ReverbStage::Parameters CorvaneProcessor::reverbSettings (float reverbAmount)
{
    ReverbStage::Parameters settings;
    settings.roomSize = 0.55f + 0.42f * reverbAmount;
    settings.damping = 0.45f;
    settings.wetLevel = 0.6f;
    settings.dryLevel = 0.0f;
    settings.width = 1.0f;
    settings.freezeMode = 0.0f;
    return settings;
}

void CorvaneProcessor::updateReverbSettings()
{
    const auto settings = reverbSettings (reverbParam.engineValue());
    const auto& current = reverb.getParameters();
    if (std::abs (current.roomSize - settings.roomSize) > roomSizeTolerance || current.dryLevel != 0.0f)
        reverb.setParameters (settings);
}

void CorvaneProcessor::updateFilterCoefficients (float position, float resonance) noexcept
{
    // The laws are symmetric in the sign of zero, so -0 may share +0's coefficients.
    if (position == coefficientPosition && resonance == coefficientResonance)
        return;
    filterStages.updateCoefficients (position, resonance, currentSampleRate);
    coefficientPosition = position;
    coefficientResonance = resonance;
}

void CorvaneProcessor::raisePeak (std::atomic<float>& peak, float chunkPeak) noexcept
{
    // Load, max, store: the editor's exchange(0) in between only shows a peak twice. Relaxed:
    // nothing else is published with the peak, and a plain store costs less per chunk.
    peak.store (std::max (peak.load (std::memory_order_relaxed), chunkPeak), std::memory_order_relaxed);
}

void CorvaneProcessor::processChunk (float* left, float* right, int n)
{
    const auto stereo = right != nullptr;
    auto* sendLeft = reverbSendBuffer.getWritePointer (0);
    auto* sendRight = reverbSendBuffer.getWritePointer (1);

    // Input is made usable in a pass of its own, which vectorises, rather than a
    // test per sample in the loop below.
    for (int i = 0; i < n; ++i)
        left[i] = usableInput (left[i]);
    if (stereo)
        for (int i = 0; i < n; ++i)
            right[i] = usableInput (right[i]);

    auto filterEngaged = false;
    auto tailPeak = 0.0f;

    for (int i = 0; i < n; ++i)
    {
        const StereoFrame input{left[i], stereo ? right[i] : left[i]};

        // Filter: coefficients at the chunk start and while a control still ramps.
        if (i == 0 || filterSmoothed.isSmoothing() || resonanceSmoothed.isSmoothing())
            updateFilterCoefficients (filterSmoothed.getNextValue(), resonanceSmoothed.getNextValue());
        filterEngaged = filterEngaged || filterStages.isEngaged();
        const auto filtered = filterStages.process (input);

        // Delay.
        const auto taps = pingPongDelay.process (filtered, delayAmountSmoothed.getNextValue(),
                                                 static_cast<float> (delaySamplesSmoothed.getNextValue()));
        tailPeak = std::max ({tailPeak, std::abs (taps[0]), std::abs (taps[1])});
        const auto sum = filtered + taps;

        // Reverb send.
        const auto send = sendHighPass.highPass (sum) * reverbAmountSmoothed.getNextValue();

        if (stereo)
        {
            left[i] = sum[0];
            right[i] = sum[1];
            sendLeft[i] = send[0];
            sendRight[i] = send[1];
        }
        else
        {
            left[i] = (sum[0] + sum[1]) * 0.5f;
            sendLeft[i] = (send[0] + send[1]) * 0.5f;
        }
    }

    // Reverb: with a dry level of 0 the send turns into pure reverberation.
    if (stereo)
        reverb.processStereo (sendLeft, sendRight, n);
    else
        reverb.processMono (sendLeft, n);

    // Clipper: fully in while anything of the effect sounds, else fading out.
    const auto tailsSound = tailPeak > clipperEngageLevel || anyBeyond (sendLeft, n, clipperEngageLevel) ||
                            (stereo && anyBeyond (sendRight, n, clipperEngageLevel));
    if (filterEngaged || tailsSound)
        clipMixSmoothed.setCurrentAndTargetValue (1.0f);
    else
        clipMixSmoothed.setTargetValue (0.0f);

    // Output.
    auto peakOfLeft = 0.0f;
    auto peakOfRight = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const auto gain = outputGainSmoothed.getNextValue();
        const auto clipMix = clipMixSmoothed.getNextValue();

        auto x = (left[i] + sendLeft[i]) * gain;
        left[i] = x + clipMix * (softClip (x) - x);
        peakOfLeft = std::max (peakOfLeft, std::abs (left[i]));

        if (stereo)
        {
            x = (right[i] + sendRight[i]) * gain;
            right[i] = x + clipMix * (softClip (x) - x);
            peakOfRight = std::max (peakOfRight, std::abs (right[i]));
        }
    }

    raisePeak (peakLeft, peakOfLeft);
    raisePeak (peakRight, stereo ? peakOfRight : peakOfLeft);
}

//==============================================================================
// The plug-in client's factory hook: one new processor per plug-in instance.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new CorvaneProcessor(); }
