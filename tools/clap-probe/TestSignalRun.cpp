/*
 * Checks a CLAP plug-in by processing one second of a test tone and judging the output. run first
 * requires the first input and output ports to have the same channel count. It then flushes the
 * parameter moves made by moveParameters, activates and starts processing, renders the tone in
 * blocks of 512 frames, and measures each output channel's peak. The Result carries those peaks
 * and a failure text that stays empty when the run passes.
 */
#include "TestSignalRun.h"

#include "AudioPortList.h"
#include "BlockRenderer.h"
#include "PluginParams.h"
#include "ProcessBlock.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr uint32_t blockSize = 512;
    // +12 dBFS: beyond this an effect's output is broken rather than loud.
    constexpr float loudestSane = 4.0f;

    // Sines at -6 dBFS, a fifth apart between the channels.
    claphost::Channels testTone (uint32_t channels, size_t length, double sampleRate)
    {
        claphost::Channels tone (channels, std::vector<float> (length));
        for (uint32_t channel = 0; channel < channels; ++channel)
        {
            // Channel 0 plays 440 Hz and every other channel plays 660 Hz. An amplitude of 0.5 is
            // about -6 dBFS.
            const auto frequency = 440.0 * (channel == 0 ? 1.0 : 1.5);
            for (size_t i = 0; i < length; ++i)
                tone[channel][i] =
                    static_cast<float> (0.5 * std::sin (2.0 * M_PI * frequency * static_cast<double> (i) / sampleRate));
        }
        return tone;
    }

    double movedValue (const claphost::ParamInfo& info)
    {
        // Moves towards the maximum, or towards the minimum when the default already sits at the
        // maximum. With a default of 0 in -1..1 the result is 0.25; with a default of 1 it is 0.5.
        // A stepped value in 0..3 starting from 0 becomes 0.75 and rounds to step 1.
        const auto otherEnd = info.defaultValue < info.maxValue ? info.maxValue : info.minValue;
        const auto value = info.defaultValue + 0.25 * (otherEnd - info.defaultValue);
        return (info.flags & CLAP_PARAM_IS_STEPPED) != 0 ? std::round (value) : value;
    }
} // namespace

TestSignalRun::TestSignalRun (std::ostream& stream, double rate, double bpm)
    : out (stream), sampleRate (rate), tempo (bpm)
{
}

TestSignalRun::Result TestSignalRun::run (claphost::HostedPlugin& plugin) const
{
    const claphost::AudioPortList ports (plugin);
    const auto inputs = ports.inputs();
    const auto outputs = ports.outputs();
    if (inputs.empty() || outputs.empty() || inputs.front().channelCount != outputs.front().channelCount)
        return {{}, "needs one main input and output port of the same channel count"};
    const auto channels = outputs.front().channelCount;

    moveParameters (plugin);
    if (!plugin.activate (sampleRate, 1, blockSize) || !plugin.startProcessing())
        return {{}, "activation refused"};

    claphost::ProcessBlock block (channels, blockSize);
    block.setTempo (tempo);
    // The length equals the sample rate in samples, which is one second: 48000 frames at 48 kHz.
    const auto length = static_cast<size_t> (sampleRate);
    out << "Processing 1 s of a 440/660 Hz tone at -6 dBFS, " << sampleRate << " Hz, " << tempo << " BPM\n";
    const auto output =
        claphost::BlockRenderer (plugin, block).render (testTone (channels, length, sampleRate), blockSize);
    if (!output)
        return {{}, "process() reported an error"};

    Result result;
    for (const auto& channel : *output)
    {
        // This check must come before the peak, because std::max (peak, NaN) returns peak (peak <
        // NaN is false), so a NaN would never show in the peak.
        if (!std::all_of (channel.begin(), channel.end(), [] (float x) { return std::isfinite (x); }))
            return {{}, "non-finite output samples"};
        float peak = 0.0f;
        for (const auto sample : channel)
            peak = std::max (peak, std::abs (sample));
        result.peaks.push_back (peak);
    }

    const auto loudest = *std::max_element (result.peaks.begin(), result.peaks.end());
    // The run counts as silent only when every channel's peak is exactly zero.
    if (loudest <= 0.0f)
        result.failure = "the output is silent";
    else if (loudest > loudestSane)
        result.failure = "the output peaks above +12 dBFS";
    return result;
}

void TestSignalRun::moveParameters (claphost::HostedPlugin& plugin) const
{
    const claphost::PluginParams params (plugin);
    claphost::InputEventList changes;
    out << "Moved parameters\n";
    for (const auto& info : params.infos())
    {
        const auto value = movedValue (info);
        // Every change is stamped at time 0 in one list, and the single flush below sends them
        // all. Events the plug-in sends back are discarded.
        changes.addParamValue (0, info.id, value);
        out << "  " << info.name << " = " << value << " \"" << params.valueToText (info.id, value).value_or ("")
            << "\"\n";
    }

    claphost::OutputEventList ignored;
    params.flush (changes, ignored);
}
