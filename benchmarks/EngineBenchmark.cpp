// Cost of the whole engine per sample against JUCE's reverb alone on the same
// buffers (the engine's own ReverbStage, which computes the same, beside it), and
// the engine again after 30 s of silence (decaying tails must not fall into slow
// denormal arithmetic); then the built plug-in through its clap_entry at small
// blocks, where the cost of each call shows, and at calls of 512 frames carrying 0, 1
// or 32 automation events, each of which takes effect at its own frame, through the
// clap_entry and through the VST3 component. A summary at the end gives the ratios.
#include "PluginProcessor.h"

#include "HostedPlugin.h"
#include "PluginLibrary.h"
#include "PluginParams.h"
#include "ProcessBlock.h"
#ifdef CORVANE_VST3_MODULE
#include "Vst3ComponentHost.h"
#endif

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{
    struct Configuration
    {
        bool mono;
        double sampleRate;
        int blockSize;

        std::string name (const char* what) const
        {
            return std::string (what) + (mono ? "/mono/" : "/stereo/") + std::to_string ((int)sampleRate) + "/" +
                   std::to_string (blockSize);
        }
    };

    class FixedTempoPlayHead : public juce::AudioPlayHead
    {
    public:
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (120.0);
            return info;
        }
    };

    constexpr float reverbAmount = 0.5f;

    void setParameter (CorvaneProcessor& processor, const char* id, float rawValue)
    {
        auto* parameter = processor.parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (rawValue));
    }

    // Every stage in use: filter off the centre with resonance, echoes, reverb,
    // output level.
    void prepareEveryStage (CorvaneProcessor& processor, FixedTempoPlayHead& playHead, const Configuration& c)
    {
        if (c.mono)
        {
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (juce::AudioChannelSet::mono());
            layout.outputBuses.add (juce::AudioChannelSet::mono());
            processor.setBusesLayout (layout);
        }
        setParameter (processor, "filter", -0.4f);
        setParameter (processor, "resonance", 0.6f);
        setParameter (processor, "delay", 0.5f);
        setParameter (processor, "delayTime", 1.0f);
        setParameter (processor, "reverb", reverbAmount);
        setParameter (processor, "output", -3.0f);
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (c.sampleRate, c.blockSize);
    }

    // One second of noise per channel, handed out block after block.
    class NoiseSource
    {
    public:
        NoiseSource (int numChannels, double sampleRate) : noise (numChannels, static_cast<int> (sampleRate))
        {
            juce::Random random (42);
            for (int channel = 0; channel < numChannels; ++channel)
                for (int n = 0; n < noise.getNumSamples(); ++n)
                    noise.setSample (channel, n, 0.5f * (2.0f * random.nextFloat() - 1.0f));
        }

        void fill (juce::AudioBuffer<float>& block)
        {
            const auto size = block.getNumSamples();
            if (position + size > noise.getNumSamples())
                position = 0;
            for (int channel = 0; channel < block.getNumChannels(); ++channel)
                block.copyFrom (channel, 0, noise, channel, position, size);
            position += size;
        }

    private:
        juce::AudioBuffer<float> noise;
        int position = 0;
    };

    void countSamples (benchmark::State& state, int blockSize)
    {
        state.SetItemsProcessed (state.iterations() * blockSize);
        // An inverted iteration-invariant rate: seconds per sample.
        state.counters["time_per_sample"] =
            benchmark::Counter (blockSize, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }

    void engine (benchmark::State& state, Configuration c, bool afterSilence)
    {
        CorvaneProcessor processor;
        FixedTempoPlayHead playHead;
        prepareEveryStage (processor, playHead, c);

        juce::AudioBuffer<float> block (c.mono ? 1 : 2, c.blockSize);
        juce::MidiBuffer midi;
        NoiseSource source (block.getNumChannels(), c.sampleRate);
        const auto blocksIn = [&] (double seconds) { return static_cast<int> (seconds * c.sampleRate) / c.blockSize; };

        // A second of loud input so every tail rings as it does in use.
        for (int i = 0; i < blocksIn (1.0); ++i)
        {
            source.fill (block);
            processor.processBlock (block, midi);
        }
        if (afterSilence)
        {
            for (int i = 0; i < blocksIn (30.0); ++i)
            {
                block.clear();
                processor.processBlock (block, midi);
            }
        }

        for (auto _ : state)
        {
            if (afterSilence)
                block.clear();
            else
                source.fill (block);
            processor.processBlock (block, midi);
            benchmark::DoNotOptimize (block.getReadPointer (0));
            benchmark::ClobberMemory();
        }
        countSamples (state, c.blockSize);
    }

    // juce::Reverb, the floor the chain used to stand on, or our ReverbStage, which computes
    // the same; alone on the engine's buffers.
    template <typename Reverb> void reverbAlone (benchmark::State& state, Configuration c)
    {
        Reverb reverb;
        reverb.setSampleRate (c.sampleRate);
        reverb.setParameters (CorvaneProcessor::reverbSettings (reverbAmount));

        juce::AudioBuffer<float> block (c.mono ? 1 : 2, c.blockSize);
        NoiseSource source (block.getNumChannels(), c.sampleRate);

        for (auto _ : state)
        {
            source.fill (block);
            // As the engine's callback does, so both run with the same float modes.
            juce::ScopedNoDenormals noDenormals;
            if (c.mono)
                reverb.processMono (block.getWritePointer (0), c.blockSize);
            else
                reverb.processStereo (block.getWritePointer (0), block.getWritePointer (1), c.blockSize);
            benchmark::DoNotOptimize (block.getReadPointer (0));
            benchmark::ClobberMemory();
        }
        countSamples (state, c.blockSize);
    }

    // The built Corvane.clap, loaded once as a host loads it.
    claphost::PluginLibrary& pluginFile()
    {
        static claphost::PluginLibrary library (CORVANE_CLAP_FILE);
        static const bool initialised = library.init();
        if (!initialised)
            std::fprintf (stderr, "clap_entry.init failed for %s\n", CORVANE_CLAP_FILE);
        return library;
    }

    // The same settings as prepareEveryStage, sent as a host sends them: normalised,
    // "delayTime" as its index.
    void setEveryStage (const claphost::HostedPlugin& plugin)
    {
        const auto hostId = [] (const char* id) { return static_cast<clap_id> (juce::String (id).hashCode()); };
        claphost::InputEventList in;
        in.addParamValue (0, hostId ("filter"), (-0.4 + 1.0) / 2.0);
        in.addParamValue (0, hostId ("resonance"), 0.6);
        in.addParamValue (0, hostId ("delay"), 0.5);
        in.addParamValue (0, hostId ("delayTime"), 1.0);
        in.addParamValue (0, hostId ("reverb"), reverbAmount);
        in.addParamValue (0, hostId ("output"), std::pow ((-3.0 + 24.0) / 30.0, 1.6));
        claphost::OutputEventList out;
        claphost::PluginParams (plugin).flush (in, out);
    }

    // Automation as a host plays a moving lane: eventsPerCall new "output" levels spread evenly
    // over each call, off the frames where a call or the engine's chunks begin, every one a
    // value the level did not hold before.
    void addAutomation (claphost::InputEventList& events, uint32_t frames, int eventsPerCall, int callIndex)
    {
        const auto outputId = static_cast<clap_id> (juce::String ("output").hashCode());
        const auto spacing = frames / static_cast<uint32_t> (eventsPerCall);
        for (int index = 0; index < eventsPerCall; ++index)
        {
            const auto step = (callIndex * eventsPerCall + index) % 64;
            events.addParamValue (spacing / 2 + static_cast<uint32_t> (index) * spacing, outputId,
                                  0.5 + 0.4 * static_cast<double> (step) / 63.0);
        }
    }

    // One process() call per block through clap_entry, with a transport as hosts send it:
    // events, play head, buffer binding and the engine.
    void throughClapEntry (benchmark::State& state, Configuration c, int eventsPerCall)
    {
        auto plugin = claphost::HostedPlugin::create (pluginFile(), "com.halvorn.corvane");
        if (plugin == nullptr)
        {
            state.SkipWithError ("no plug-in instance");
            return;
        }
        setEveryStage (*plugin);
        if (!plugin->activate (c.sampleRate, 1, static_cast<uint32_t> (c.blockSize)) || !plugin->startProcessing())
        {
            state.SkipWithError ("not activated");
            return;
        }

        const auto frames = static_cast<uint32_t> (c.blockSize);
        claphost::ProcessBlock block (2, frames);
        block.setTempo (120.0);
        juce::AudioBuffer<float> input (2, c.blockSize);
        NoiseSource source (2, c.sampleRate);
        int callIndex = 0;
        const auto play = [&]
        {
            source.fill (input);
            for (uint32_t channel = 0; channel < 2; ++channel)
                std::copy_n (input.getReadPointer (static_cast<int> (channel)), frames, block.input (channel));
            block.inputEvents().clear();
            if (eventsPerCall > 0)
                addAutomation (block.inputEvents(), frames, eventsPerCall, callIndex++);
            plugin->process (block, frames);
        };

        for (int i = 0; i < static_cast<int> (c.sampleRate) / c.blockSize; ++i)
            play();
        for (auto _ : state)
        {
            play();
            benchmark::DoNotOptimize (block.output (0));
            benchmark::ClobberMemory();
        }
        countSamples (state, c.blockSize);
    }

    const Configuration automationConfiguration{false, 48000.0, 512};

    // "clap_entry_events" or "vst3_events".
    std::string automationName (const char* entry, int eventsPerCall)
    {
        return automationConfiguration.name (entry) + "/" + std::to_string (eventsPerCall);
    }

#ifdef CORVANE_VST3_MODULE
    // A parameter's VST3 number: its id text's hash, as the CLAP's, kept to the 31 bits VST3
    // hosts take.
    Steinberg::Vst::ParamID vst3Id (const char* id)
    {
        return static_cast<Steinberg::Vst::ParamID> (juce::String (id).hashCode()) & 0x7fffffffu;
    }

    // The same as throughClapEntry, through the built Corvane.vst3's audio component: the
    // settings and the "output" automation as parameter points of the calls.
    void throughVst3Component (benchmark::State& state, Configuration c, int eventsPerCall)
    {
        const auto plugin = Vst3ComponentHost::load (CORVANE_VST3_MODULE);
        if (plugin == nullptr || !plugin->activate (c.sampleRate, c.blockSize))
        {
            state.SkipWithError ("no VST3 component processing");
            return;
        }

        const auto frames = c.blockSize;
        juce::AudioBuffer<float> input (2, frames), output (2, frames);
        NoiseSource source (2, c.sampleRate);
        plugin->addPoint (vst3Id ("filter"), 0, (-0.4 + 1.0) / 2.0);
        plugin->addPoint (vst3Id ("resonance"), 0, 0.6);
        plugin->addPoint (vst3Id ("delay"), 0, 0.5);
        // A choice of four travels as its index over three.
        plugin->addPoint (vst3Id ("delayTime"), 0, 1.0 / 3.0);
        plugin->addPoint (vst3Id ("reverb"), 0, reverbAmount);
        plugin->addPoint (vst3Id ("output"), 0, std::pow ((-3.0 + 24.0) / 30.0, 1.6));

        const auto outputId = vst3Id ("output");
        const auto spacing = frames / std::max (eventsPerCall, 1);
        int callIndex = 0;
        auto processed = true;
        const auto play = [&]
        {
            source.fill (input);
            for (int index = 0; index < eventsPerCall; ++index)
            {
                const auto step = (callIndex * eventsPerCall + index) % 64;
                plugin->addPoint (outputId, spacing / 2 + index * spacing,
                                  0.5 + 0.4 * static_cast<double> (step) / 63.0);
            }
            ++callIndex;
            processed = plugin->process (input.getArrayOfWritePointers(), output.getArrayOfWritePointers(), frames) ==
                            Steinberg::kResultOk &&
                        processed;
            plugin->clearPoints();
        };

        for (int i = 0; i < static_cast<int> (c.sampleRate) / c.blockSize; ++i)
            play();
        for (auto _ : state)
        {
            play();
            benchmark::DoNotOptimize (output.getReadPointer (0));
            benchmark::ClobberMemory();
        }
        if (!processed)
            state.SkipWithError ("a process call was refused");
        countSamples (state, c.blockSize);
    }
#endif

    // Console output as usual, then per configuration the engine-to-reverb and
    // silence-to-active ratios, from the median and from the fastest of each
    // benchmark's repetitions (on a shared machine the fastest is the one least
    // disturbed by other load).
    class RatioReporter : public benchmark::ConsoleReporter
    {
    public:
        RatioReporter (std::vector<Configuration> configurationsToSummarise,
                       std::vector<Configuration> clapConfigurationsToSummarise,
                       std::vector<int> eventCountsToSummarise)
            : configurations (std::move (configurationsToSummarise)),
              clapConfigurations (std::move (clapConfigurationsToSummarise)),
              eventCounts (std::move (eventCountsToSummarise))
        {
        }

        void ReportRuns (const std::vector<Run>& runs) override
        {
            ConsoleReporter::ReportRuns (runs);
            for (const auto& run : runs)
                if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                    nsPerSample[run.run_name.function_name].push_back (run.counters.at ("time_per_sample") * 1.0e9);
        }

        void Finalize() override
        {
            ConsoleReporter::Finalize();
            printTable ("median", [] (const std::vector<double>& v) { return v[v.size() / 2]; });
            printTable ("fastest", [] (const std::vector<double>& v) { return v.front(); });
        }

    private:
        template <typename Pick> void printTable (const char* statistic, Pick pick)
        {
            std::printf ("\nns per sample (%s of the repetitions); engine = processBlock, every stage active;\n"
                         "reverb = juce::Reverb alone, stage = our ReverbStage alone, on the same buffers\n",
                         statistic);
            std::printf ("%-7s %6s %5s %8s %8s %8s %14s %13s %15s %15s\n", "layout", "rate", "block", "engine",
                         "reverb", "stage", "engine/reverb", "stage/reverb", "after silence", "silence/active");
            for (const auto& c : configurations)
            {
                const auto active = value (c.name ("engine"), pick);
                const auto reverb = value (c.name ("reverb_alone"), pick);
                const auto stage = value (c.name ("reverb_stage"), pick);
                const auto silent = value (c.name ("engine_after_30s_silence"), pick);
                if (std::isnan (active) && std::isnan (reverb) && std::isnan (stage) && std::isnan (silent))
                    continue;
                std::printf ("%-7s %6d %5d %8.2f %8.2f %8.2f %14.2f %13.2f %15.2f %15.2f\n", c.mono ? "mono" : "stereo",
                             (int)c.sampleRate, c.blockSize, active, reverb, stage, active / reverb, stage / reverb,
                             silent, silent / active);
            }

            std::printf ("\nthrough clap_entry (%s): one process() call per block, stereo\n", statistic);
            std::printf ("%6s %5s %8s %8s %12s %15s\n", "rate", "block", "clap", "reverb", "clap/reverb",
                         "per call / 256");
            const auto perSample256 = value (Configuration{false, 48000.0, 256}.name ("clap_entry"), pick);
            for (const auto& c : clapConfigurations)
            {
                const auto clap = value (c.name ("clap_entry"), pick);
                const auto reverb = value (c.name ("reverb_alone"), pick);
                if (std::isnan (clap))
                    continue;
                std::printf ("%6d %5d %8.2f %8.2f %12.2f %15.2f\n", (int)c.sampleRate, c.blockSize, clap, reverb,
                             clap / reverb, clap / perSample256);
            }

            for (const auto* entry : {"clap_entry_events", "vst3_events"})
            {
                const auto withoutEvents = value (automationName (entry, 0), pick);
                if (std::isnan (withoutEvents))
                    continue;
                std::printf ("\nautomation through %s (%s): calls of 512 frames, stereo, 48 kHz\n",
                             entry == std::string ("vst3_events") ? "the VST3 component" : "clap_entry", statistic);
                std::printf ("%15s %8s %16s\n", "events per call", "ns", "against 0 events");
                for (const auto count : eventCounts)
                {
                    const auto nanoseconds = value (automationName (entry, count), pick);
                    if (std::isnan (nanoseconds))
                        continue;
                    std::printf ("%15d %8.2f %16.2f\n", count, nanoseconds, nanoseconds / withoutEvents);
                }
            }
        }

        template <typename Pick> double value (const std::string& name, Pick pick)
        {
            auto& values = nsPerSample[name];
            if (values.empty())
                return std::nan ("");
            std::sort (values.begin(), values.end());
            return pick (values);
        }

        std::vector<Configuration> configurations;
        std::vector<Configuration> clapConfigurations;
        std::vector<int> eventCounts;
        std::map<std::string, std::vector<double>> nsPerSample;
    };
} // namespace

int main (int argc, char** argv)
{
    // The processor's parameter tree expects JUCE's runtime to be up.
    const juce::ScopedJuceInitialiser_GUI juceRuntime;

    std::vector<Configuration> configurations;
    for (auto mono : {false, true})
        for (auto sampleRate : {44100.0, 48000.0, 96000.0})
            for (auto blockSize : {32, 256, 1024})
                configurations.push_back ({mono, sampleRate, blockSize});

    for (const auto& c : configurations)
    {
        benchmark::RegisterBenchmark (c.name ("engine").c_str(), engine, c, false);
        benchmark::RegisterBenchmark (c.name ("reverb_alone").c_str(), reverbAlone<juce::Reverb>, c);
        benchmark::RegisterBenchmark (c.name ("reverb_stage").c_str(), reverbAlone<ReverbStage>, c);
        benchmark::RegisterBenchmark (c.name ("engine_after_30s_silence").c_str(), engine, c, true);
    }

    // Players who play live use small blocks; 256 is the reference.
    std::vector<Configuration> clapConfigurations;
    for (auto blockSize : {16, 32, 256})
        clapConfigurations.push_back ({false, 48000.0, blockSize});
    for (const auto& c : clapConfigurations)
    {
        benchmark::RegisterBenchmark (c.name ("clap_entry").c_str(), throughClapEntry, c, 0);
        if (c.blockSize == 16)
            benchmark::RegisterBenchmark (c.name ("reverb_alone").c_str(), reverbAlone<juce::Reverb>, c);
    }

    // Hosts send automation at any frame; each event splits the call it falls in.
    const std::vector<int> eventCounts{0, 1, 32};
    for (const auto count : eventCounts)
        benchmark::RegisterBenchmark (automationName ("clap_entry_events", count).c_str(), throughClapEntry,
                                      automationConfiguration, count);
#ifdef CORVANE_VST3_MODULE
    for (const auto count : eventCounts)
        benchmark::RegisterBenchmark (automationName ("vst3_events", count).c_str(), throughVst3Component,
                                      automationConfiguration, count);
#endif

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    RatioReporter reporter (configurations, clapConfigurations, eventCounts);
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
