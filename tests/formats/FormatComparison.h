#pragma once

#include "PresetIndex.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// The CLAP is the reference every other format is held against: the same settings, signal,
// tempo and block size through each host must give the same samples.
namespace FormatComparison
{
    using Channels = std::vector<std::vector<float>>;

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;
    // Each host reports this tempo, so the delay follows the same one everywhere (without a
    // tempo the CLAP keeps its own default while JUCE's hosts report 120 BPM).
    constexpr double tempoBpm = 120.0;

    // One second of two unrelated tones per channel, loud enough to reach the clipper knee.
    Channels testSignal (int channelCount);

    // A parameter's value in the processor's own units (the "delayTime" index as a float).
    struct Setting
    {
        std::string id;
        float value;
    };

    // What our CLAP host sends for a setting: the float parameters normalised, "delayTime" as its index.
    double clapHostValue (const Setting& setting);

    // Every stage in use. The values are chosen so that each host's normalisation carries them
    // exactly (normalised 0.25, 0.5 and 1): one value arrives as one float in every format.
    const std::vector<Setting>& everyStageInUse();

    // The factory presets the built Corvane.clap's preset discovery offers, in its order.
    std::vector<claphost::IndexedPreset> factoryPresets();

    // Renders through the built Corvane.clap with our CLAP host, mono in and out for one input
    // channel: activated with the defaults, the settings arrive as parameter events at the start
    // of the first block, as they do below.
    Channels renderThroughClap (const std::vector<Setting>& settings, const Channels& input);

    // The single plug-in that a JUCE plug-in format finds for fileOrIdentifier (a VST3 bundle),
    // instantiated at the comparison's rate and block size; null after a failure.
    std::unique_ptr<juce::AudioPluginInstance> createInstance (juce::AudioPluginFormat& format,
                                                               const juce::String& fileOrIdentifier);

    // The parameter that JUCE's host names hostedId; null after a failure.
    juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& hostedId);

    struct HostedValue
    {
        juce::AudioProcessorParameter* parameter;
        float normalised;
    };

    // Renders through a plug-in hosted by JUCE, in its current bus layout: prepared with the
    // defaults, then the values are set, which the host hands over with the first block.
    Channels renderThroughJuceHost (juce::AudioPluginInstance& plugin, const std::vector<HostedValue>& values,
                                    const Channels& input);

    // Where two renders differ, sample for sample.
    struct Difference
    {
        long differingSamples = 0;
        long comparedSamples = 0;
        int firstChannel = -1;
        long firstSample = -1;
        float expected = 0.0f;
        float actual = 0.0f;
        float largest = 0.0f;
    };

    Difference compare (const Channels& expected, const Channels& actual);
    std::ostream& operator<< (std::ostream& out, const Difference& difference);

    // Renders the settings through the CLAP and through the JUCE-hosted plug-in (values: the
    // same settings in that plug-in's own terms) and expects every sample to be the same.
    void expectTheClapsOutput (juce::AudioPluginInstance& plugin, const std::vector<Setting>& settings,
                               const std::vector<HostedValue>& values, const Channels& input);
} // namespace FormatComparison
