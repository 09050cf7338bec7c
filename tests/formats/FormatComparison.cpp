/*
 * Provides the helpers that render one signal through the plug-in's CLAP build and through a
 * format hosted by JUCE, and compare the results bit for bit. testSignal builds the input, and
 * settings reach the CLAP as parameter events converted by clapHostValue. For the hosted format,
 * createInstance and findParameter supply the instance and the parameters to set.
 * expectTheClapsOutput ties these together: it renders both ways, first checks that the settings
 * changed the signal at all, and then requires zero differing samples.
 */
#include "FormatComparison.h"

#include "CorvaneHost.h"
#include "HostValues.h"
#include "ParameterIds.h"

#include "BlockRenderer.h"
#include "PortConfigurator.h"
#include "ProcessBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace FormatComparison
{
    namespace
    {
        bool switchToMono (const claphost::HostedPlugin& plugin)
        {
            // Asks for the main input and output ports at index 0 to become one-channel mono. It
            // returns false when the plug-in does not accept that configuration, and then the CLAP
            // is not started.
            return claphost::PortConfigurator (plugin, CLAP_EXT_CONFIGURABLE_AUDIO_PORTS)
                .apply ({{true, 0, 1, CLAP_PORT_MONO}, {false, 0, 1, CLAP_PORT_MONO}});
        }

        class FixedTempoPlayHead : public juce::AudioPlayHead
        {
        public:
            // Reports only a tempo, with no position or time signature, so tempo-synced stages
            // lock to tempoBpm.
            juce::Optional<PositionInfo> getPosition() const override
            {
                PositionInfo position;
                position.setBpm (tempoBpm);
                return position;
            }
        };
    } // namespace

    Channels testSignal (int channelCount)
    {
        // The signal lasts one second: its length in samples equals the sample rate.
        const auto length = static_cast<size_t> (sampleRate);
        Channels signal (static_cast<size_t> (channelCount), std::vector<float> (length));
        for (size_t channel = 0; channel < signal.size(); ++channel)
            for (size_t i = 0; i < length; ++i)
            {
                const auto t = static_cast<double> (i) / sampleRate;
                // Each channel gets its own tone, 220 Hz plus 110 Hz per channel index (channel 1
                // is at 330 Hz), along with a shared 3150 Hz tone. The sum peaks below 0.8, so the
                // input itself never exceeds full scale.
                signal[channel][i] = static_cast<float> (
                    0.5 * std::sin (2.0 * M_PI * (220.0 + 110.0 * static_cast<double> (channel)) * t) +
                    0.3 * std::sin (2.0 * M_PI * 3150.0 * t));
            }
        return signal;
    }

    double clapHostValue (const Setting& setting)
    {
        // Only filter and output need converting to the CLAP's host values; every other setting
        // passes through unchanged.
        if (setting.id == "filter")
            return HostValue::filter (setting.value);
        if (setting.id == "output")
            return HostValue::output (setting.value);
        return setting.value;
    }

    const std::vector<Setting>& everyStageInUse()
    {
        // One value per parameter, chosen so that filter, resonance, delay, reverb and output gain
        // all act on the signal at once.
        static const std::vector<Setting> settings{
            {"filter", -0.5f},   {"resonance", 0.5f}, {"delay", 0.5f},
            {"delayTime", 3.0f}, {"reverb", 0.25f},   {"output", 6.0f},
        };
        return settings;
    }

    std::vector<claphost::IndexedPreset> factoryPresets()
    {
        const auto providers = claphost::PresetIndex::crawl (CorvaneHost::library());
        std::vector<claphost::IndexedPreset> factory;
        // Anything other than exactly one provider counts as a failure, and the test goes on with
        // an empty list.
        if (!providers.has_value() || providers->size() != 1u)
        {
            ADD_FAILURE() << "the CLAP's preset discovery offers no single provider";
            return factory;
        }
        // Only presets located inside the plug-in itself are kept.
        for (const auto& preset : providers->front().presets)
            if (preset.locationKind == CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN)
                factory.push_back (preset);
        return factory;
    }

    Channels renderThroughClap (const std::vector<Setting>& settings, const Channels& input)
    {
        const auto channelCount = static_cast<uint32_t> (input.size());
        const auto plugin = CorvaneHost::create();
        // The mono switch must happen before start, and only when the input has one channel. The
        // || chain short-circuits, so a null plugin is never dereferenced.
        if (plugin == nullptr || (channelCount == 1 && !switchToMono (*plugin)) ||
            !CorvaneHost::start (*plugin, sampleRate, blockSize))
        {
            ADD_FAILURE() << "the CLAP did not start with " << channelCount << " channels";
            return {};
        }

        claphost::ProcessBlock block (channelCount, blockSize);
        block.setTempo (tempoBpm);
        for (const auto& setting : settings)
            block.inputEvents().addParamValue (0, hostParamId (setting.id), clapHostValue (setting));

        auto output = claphost::BlockRenderer (*plugin, block).render (input, blockSize);
        if (!output.has_value())
        {
            ADD_FAILURE() << "the CLAP reported a processing error";
            return {};
        }
        return *output;
    }

    std::unique_ptr<juce::AudioPluginInstance> createInstance (juce::AudioPluginFormat& format,
                                                               const juce::String& fileOrIdentifier)
    {
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, fileOrIdentifier);
        // Requires exactly one description, so the instance is never picked arbitrarily from
        // several.
        if (found.size() != 1)
        {
            ADD_FAILURE() << found.size() << " plug-ins found for " << fileOrIdentifier << ", expected 1";
            return nullptr;
        }

        juce::String error;
        auto instance = format.createInstanceFromDescription (*found[0], sampleRate, blockSize, error);
        EXPECT_NE (instance, nullptr) << "no instance of " << fileOrIdentifier << ": " << error;
        return instance;
    }

    juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& hostedId)
    {
        // Parameters are matched by their hosted ID rather than by their position. Any parameter
        // that is not a HostedAudioProcessorParameter is skipped.
        for (auto* parameter : plugin.getParameters())
            if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
                if (hosted->getParameterID() == hostedId)
                    return parameter;
        ADD_FAILURE() << "no parameter " << hostedId << " in " << plugin.getName();
        return nullptr;
    }

    Channels renderThroughJuceHost (juce::AudioPluginInstance& plugin, const std::vector<HostedValue>& values,
                                    const Channels& input)
    {
        // The play head lives on this stack frame, which is why it is detached again at the end of
        // the function.
        FixedTempoPlayHead playHead;
        plugin.setPlayHead (&playHead);
        plugin.prepareToPlay (sampleRate, blockSize);
        for (const auto& value : values)
            value.parameter->setValue (value.normalised);

        const auto length = input.front().size();
        Channels output (input.size(), std::vector<float> (length));
        juce::AudioBuffer<float> buffer (static_cast<int> (input.size()), blockSize);
        juce::MidiBuffer midi;
        for (size_t start = 0; start < length; start += blockSize)
        {
            // The last block may be shorter. For example, with a length of 1000 and blocks of 256,
            // the final block holds 232 frames.
            const auto frames = static_cast<int> (std::min<size_t> (blockSize, length - start));
            // Shrinking with avoidReallocating set keeps the buffer's memory. Since frames never
            // exceed blockSize, the size never grows past the original allocation.
            buffer.setSize (buffer.getNumChannels(), frames, false, false, true);
            for (size_t channel = 0; channel < input.size(); ++channel)
                buffer.copyFrom (static_cast<int> (channel), 0, input[channel].data() + start, frames);

            plugin.processBlock (buffer, midi);
            // The MIDI buffer is cleared after every block, so nothing the plug-in leaves in it is
            // fed back into the next block.
            midi.clear();

            for (size_t channel = 0; channel < input.size(); ++channel)
                std::copy_n (buffer.getReadPointer (static_cast<int> (channel)), frames,
                             output[channel].begin() + static_cast<std::ptrdiff_t> (start));
        }

        plugin.releaseResources();
        plugin.setPlayHead (nullptr);
        return output;
    }

    Difference compare (const Channels& expected, const Channels& actual)
    {
        Difference difference;
        if (expected.size() != actual.size())
        {
            // When the channel counts differ, a single differing sample is reported and no samples
            // are counted as compared.
            difference.differingSamples = 1;
            return difference;
        }

        for (size_t channel = 0; channel < expected.size(); ++channel)
        {
            // The shorter channel is padded with NaN up to the longer one's length, so each
            // missing sample counts as a difference.
            const auto length = std::max (expected[channel].size(), actual[channel].size());
            for (size_t i = 0; i < length; ++i)
            {
                ++difference.comparedSamples;
                const auto wanted = i < expected[channel].size() ? expected[channel][i] : NAN;
                const auto got = i < actual[channel].size() ? actual[channel][i] : NAN;
                // Bit for bit: two NaNs or a NaN against a number both count as different.
                if (wanted == got)
                    continue;

                if (difference.differingSamples++ == 0)
                {
                    difference.firstChannel = static_cast<int> (channel);
                    difference.firstSample = static_cast<long> (i);
                    difference.expected = wanted;
                    difference.actual = got;
                }
                // A NaN difference leaves largest unchanged, because std::max returns its first
                // argument when the comparison with NaN is false.
                difference.largest = std::max (difference.largest, std::abs (wanted - got));
            }
        }
        return difference;
    }

    std::ostream& operator<< (std::ostream& out, const Difference& difference)
    {
        if (difference.differingSamples == 0)
            return out << "all " << difference.comparedSamples << " samples equal";
        return out << difference.differingSamples << " of " << difference.comparedSamples
                   << " samples differ; the first in channel " << difference.firstChannel << " at sample "
                   << difference.firstSample << ": expected " << difference.expected << ", got " << difference.actual
                   << "; largest difference " << difference.largest;
    }

    void expectTheClapsOutput (juce::AudioPluginInstance& plugin, const std::vector<Setting>& settings,
                               const std::vector<HostedValue>& values, const Channels& input)
    {
        const auto clapOutput = renderThroughClap (settings, input);
        const auto hostedOutput = renderThroughJuceHost (plugin, values, input);
        // ASSERT stops this function here. Without that guard, two plug-ins that merely passed the
        // input through would appear to agree.
        ASSERT_TRUE (clapOutput != input) << "the settings changed nothing, so equal outputs would prove nothing";
        const auto difference = compare (clapOutput, hostedOutput);
        EXPECT_EQ (difference.differingSamples, 0) << difference;
    }
} // namespace FormatComparison
