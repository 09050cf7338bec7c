/*
 * Plays a validator's checks against the plug-in. It runs extreme sample rates with every stage at
 * an edge setting, in stereo and in mono. It sends parameter value events with bad cookies,
 * foreign space or type, short sizes, unknown ids or non-finite values. It also renders two
 * instances at once on two threads. deliver sends one raw event either through process on a
 * started instance or through the params flush on one never started, so every event case tries
 * both paths. prepareRun and render build and play self-contained runs, whose output is compared
 * exactly with the same run played alone.
 */
#include "CorvaneHost.h"
#include "HostValues.h"
#include "ParameterIds.h"
#include "SampleCheck.h"
#include "TestSignal.h"

#include "BlockRenderer.h"
#include "PluginParams.h"
#include "PortConfigurator.h"
#include "ProcessBlock.h"
#include "RawParamEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

// What trusted validators do to a plug-in before a host may trust it: odd sample rates, events a
// host should not send but some do, and instances that run side by side on different threads.
namespace
{
    using claphost::Channels;
    using claphost::HostedPlugin;
    using claphost::ProcessBlock;
    using claphost::RawParamEvents;
    using CorvaneHost::ParamChange;

    constexpr uint32_t blockSize = 256;
    // The resonance of a fresh instance, which an ignored event must leave exactly in place.
    constexpr double resonanceDefault = 0.25;

    bool switchToMono (const HostedPlugin& plugin)
    {
        // Asks for input port 0 and output port 0 as one mono channel each, before activation.
        return claphost::PortConfigurator (plugin, CLAP_EXT_CONFIGURABLE_AUDIO_PORTS)
            .apply ({{true, 0, 1, CLAP_PORT_MONO}, {false, 0, 1, CLAP_PORT_MONO}});
    }

    double valueOf (const HostedPlugin& plugin, clap_id id)
    {
        // A value that cannot be read comes back as -1.0, so the check that follows fails.
        return claphost::PluginParams (plugin).value (id).value_or (-1.0);
    }

    // One block through process() with the given events in place of the block's own.
    clap_process_status processWith (HostedPlugin& plugin, ProcessBlock& block, const RawParamEvents& events)
    {
        // prepare builds the process struct for one block. Replacing in_events sends the raw
        // events exactly as built, odd headers and cookies included.
        auto process = block.prepare (blockSize);
        process.in_events = events.clapEvents();
        return plugin.process (process);
    }

    void flushWith (const HostedPlugin& plugin, const RawParamEvents& events)
    {
        // ASSERT_NE here returns only from this helper.
        const auto* params = plugin.extension<clap_plugin_params_t> (CLAP_EXT_PARAMS);
        ASSERT_NE (params, nullptr);
        // Output events of the flush are collected and discarded.
        claphost::OutputEventList out;
        params->flush (plugin.clapPlugin(), events.clapEvents(), out.clapEvents());
    }

    enum class Route
    {
        process,
        flush
    };

    const char* nameOf (Route route) { return route == Route::process ? "process" : "flush"; }

    // Sends one event by the route given, to a plug-in that is processing (process) or not (flush).
    void deliver (HostedPlugin& plugin, Route route, const clap_event_param_value_t& event)
    {
        RawParamEvents events;
        events.add (event);
        if (route == Route::flush)
        {
            flushWith (plugin, events);
            return;
        }
        // Only the process route activates and starts the instance, at 48 kHz; the flush route
        // leaves it inactive.
        ASSERT_TRUE (CorvaneHost::start (plugin, 48000.0, blockSize));
        ProcessBlock block (2, blockSize);
        // The odd event must not turn the call into an error.
        EXPECT_EQ (processWith (plugin, block, events), CLAP_PROCESS_CONTINUE);
    }

    // A run a validator compares between instances: settings made before activation, then
    // automation of the filter and the delay time every 16 blocks.
    struct Run
    {
        std::unique_ptr<HostedPlugin> plugin;
        std::unique_ptr<ProcessBlock> block;
        Channels input;
        Channels output;
    };

    // Applies the settings before activation, then starts at 48 kHz with a 128 BPM block. The
    // input is one second of seeded noise with impulses, so equal seeds give equal input.
    Run prepareRun (std::initializer_list<ParamChange> settings, uint32_t seed)
    {
        Run run;
        run.plugin = CorvaneHost::create();
        if (run.plugin == nullptr)
            return run;
        CorvaneHost::setParams (*run.plugin, settings);
        EXPECT_TRUE (CorvaneHost::start (*run.plugin, 48000.0, blockSize));
        run.block = std::make_unique<ProcessBlock> (2, blockSize);
        run.block->setTempo (128.0);
        run.input = TestSignal::noiseWithImpulses (2, 48000, seed);
        run.output.assign (2, std::vector<float> (run.input[0].size()));
        return run;
    }

    // Safe to call from any one thread per run: it touches only the run's own objects.
    void render (Run& run)
    {
        const auto length = run.input[0].size();
        // 48000 samples make 187 full blocks of 256 and a last one of 128.
        for (size_t start = 0, blockIndex = 0; start < length; start += blockSize, ++blockIndex)
        {
            const auto frames = static_cast<uint32_t> (std::min<size_t> (blockSize, length - start));
            for (uint32_t channel = 0; channel < 2; ++channel)
                std::copy_n (run.input[channel].begin() + static_cast<std::ptrdiff_t> (start), frames,
                             run.block->input (channel));
            run.block->inputEvents().clear();
            // Blocks 8, 24, 40 and so on get two changes at mid-block, with step cycling 0 to 4.
            // Block 72 gives step 4: the filter at HostValue::filter (0.4) and delay time 0, since
            // fmod by 4 wraps 4 to 0.
            if (blockIndex % 16 == 8)
            {
                const auto step = static_cast<double> (blockIndex / 16 % 5);
                run.block->inputEvents().addParamValue (frames / 2, ParamId::filter,
                                                        HostValue::filter (-0.8 + 0.3 * step));
                run.block->inputEvents().addParamValue (frames / 2, ParamId::delayTime, std::fmod (step, 4.0));
            }
            // On an error the rest of the output stays zero, which the comparison then reports.
            if (run.plugin->process (*run.block, frames) == CLAP_PROCESS_ERROR)
                return;
            for (uint32_t channel = 0; channel < 2; ++channel)
                std::copy_n (run.block->output (channel), frames,
                             run.output[channel].begin() + static_cast<std::ptrdiff_t> (start));
        }
    }

    void expectSameOutput (const Channels& actual, const Channels& expected, const std::string& what)
    {
        ASSERT_EQ (actual.size(), expected.size()) << what;
        for (size_t channel = 0; channel < expected.size(); ++channel)
        {
            // Compares bit for bit, with no tolerance: the instances must match exactly.
            const auto difference =
                std::mismatch (expected[channel].begin(), expected[channel].end(), actual[channel].begin());
            // gtest evaluates the streamed message only when the check fails, so the mismatch
            // positions are dereferenced only then.
            EXPECT_TRUE (difference.first == expected[channel].end())
                << what << ": channel " << channel << " differs first at sample "
                << (difference.first - expected[channel].begin()) << ": expected " << *difference.first
                << " (the instance alone), got " << *difference.second;
        }
    }

    // Two settings sets that differ in every stage; B also raises the output.
    const std::initializer_list<ParamChange> settingsA = {{ParamId::filter, HostValue::filter (-0.4)},
                                                          {ParamId::resonance, 0.7},
                                                          {ParamId::delay, 0.6},
                                                          {ParamId::reverb, 0.5}};
    const std::initializer_list<ParamChange> settingsB = {{ParamId::filter, HostValue::filter (0.6)},
                                                          {ParamId::resonance, 0.2},
                                                          {ParamId::delay, 0.9},
                                                          {ParamId::reverb, 1.0},
                                                          {ParamId::output, HostValue::output (4.0)}};
} // namespace

// Rates far from the usual ones put the filter's corner above Nyquist (8 kHz, 11.025 kHz) and
// stretch the delay lines (384 kHz); each stage is in circuit, at its edge settings.
TEST (ValidatorChecks, OddSampleRatesGiveFiniteOutputWithEveryStageActive)
{
    struct Case
    {
        double sampleRate;
        double filterPosition;
        const char* filterText;
    };
    // Each rate meets both ends of the filter and positions just either side of 0, which by their
    // labels select the lowpass at its top and the highpass at its bottom.
    const Case cases[] = {
        {8000.0, -1.0, "LP 100 Hz"},        {8000.0, -0.0101, "LP 19.0 kHz"}, {8000.0, 0.0101, "HP 21 Hz"},
        {8000.0, 1.0, "HP 10.0 kHz"},       {11025.0, -1.0, "LP 100 Hz"},     {11025.0, -0.0101, "LP 19.0 kHz"},
        {11025.0, 0.0101, "HP 21 Hz"},      {11025.0, 1.0, "HP 10.0 kHz"},    {384000.0, -1.0, "LP 100 Hz"},
        {384000.0, -0.0101, "LP 19.0 kHz"}, {384000.0, 0.0101, "HP 21 Hz"},   {384000.0, 1.0, "HP 10.0 kHz"},
    };

    for (const auto& row : cases)
        for (const uint32_t channelCount : {2u, 1u})
        {
            SCOPED_TRACE (std::to_string (row.sampleRate) + " Hz, filter " + row.filterText + ", " +
                          std::to_string (channelCount) + " channel(s)");
            const auto plugin = CorvaneHost::create();
            ASSERT_NE (plugin, nullptr);
            // The port layout changes before any setting and before activation.
            if (channelCount == 1)
            {
                ASSERT_TRUE (switchToMono (*plugin));
            }
            // Resonance, delay and reverb are at 1.0 and the output is raised, so every stage is
            // in circuit at its limit.
            CorvaneHost::setParams (*plugin, {{ParamId::filter, HostValue::filter (row.filterPosition)},
                                              {ParamId::resonance, 1.0},
                                              {ParamId::delay, 1.0},
                                              {ParamId::delayTime, HostValue::sixteenth},
                                              {ParamId::reverb, 1.0},
                                              {ParamId::output, HostValue::output (6.0)}});
            ASSERT_TRUE (CorvaneHost::start (*plugin, row.sampleRate, blockSize));

            ProcessBlock block (channelCount, blockSize);
            // At 240 BPM a sixteenth is 0.0625 s, 500 samples at 8 kHz, giving eight echoes in the
            // half-second render.
            block.setTempo (240.0);
            // Half a second, long enough for several echoes of the 1/16 delay at 240 BPM.
            const auto length = static_cast<size_t> (row.sampleRate / 2);
            const auto output = claphost::BlockRenderer (*plugin, block)
                                    .render (TestSignal::noiseWithImpulses (channelCount, length, 7), blockSize);
            ASSERT_TRUE (output.has_value()) << "a process call failed";

            SampleCheck::Tally tally;
            for (const auto& channel : *output)
                tally.check (channel.data(), channel.size(), 0);
            EXPECT_EQ (tally.bad, 0) << "expected finite, normal output, got " << tally;
        }
}

// The plug-in hands out no cookies, so whatever cookie comes back is a host's mistake; the event
// still names its parameter by id, and by id it applies.
TEST (ValidatorChecks, AValueEventWithAWrongCookieAppliesByItsId)
{
    // Static, so its address stays valid for the whole test.
    static int someHostObject = 0;
    struct Case
    {
        const char* what;
        void* cookie;
    };
    const Case cases[] = {
        {"cookie 1", reinterpret_cast<void*> (1)},
        {"cookie 0xDEADBEEF", reinterpret_cast<void*> (uintptr_t{0xDEADBEEF})},
        {"cookie all ones", reinterpret_cast<void*> (~uintptr_t{0})},
        {"a cookie pointing at a host object", &someHostObject},
    };

    // Every cookie case runs through both routes, each time on a fresh instance.
    for (const auto route : {Route::process, Route::flush})
        for (const auto& row : cases)
        {
            SCOPED_TRACE (std::string (row.what) + " through " + nameOf (route));
            const auto plugin = CorvaneHost::create();
            ASSERT_NE (plugin, nullptr);
            // A value event at time 0 setting resonance to 0.9; only its cookie changes per case.
            auto event = RawParamEvents::valueEvent (0, ParamId::resonance, 0.9);
            event.cookie = row.cookie;
            deliver (*plugin, route, event);
            EXPECT_NEAR (valueOf (*plugin, ParamId::resonance), 0.9, 1e-6) << "resonance (default 0.25)";
        }
}

TEST (ValidatorChecks, EventsOfAnotherSpaceOrTypeOrOfAShortSizeAreIgnored)
{
    struct Case
    {
        const char* what;
        uint16_t spaceId;
        uint16_t type;
        uint32_t size;
    };
    // The full size of a value event; the short cases below give only the header size, or 0.
    constexpr auto valueSize = static_cast<uint32_t> (sizeof (clap_event_param_value_t));
    const Case cases[] = {
        {"space 1", 1, CLAP_EVENT_PARAM_VALUE, valueSize},
        {"space 0x7FFF", 0x7FFF, CLAP_EVENT_PARAM_VALUE, valueSize},
        {"space 0xFFFF", 0xFFFF, CLAP_EVENT_PARAM_VALUE, valueSize},
        {"a modulation event", CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_MOD, valueSize},
        {"type 0xFFFF", CLAP_CORE_EVENT_SPACE_ID, 0xFFFF, valueSize},
        {"a value event of header size", CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE,
         static_cast<uint32_t> (sizeof (clap_event_header_t))},
        {"a value event of size 0", CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0},
    };

    for (const auto route : {Route::process, Route::flush})
        for (const auto& row : cases)
        {
            SCOPED_TRACE (std::string (row.what) + " through " + nameOf (route));
            const auto plugin = CorvaneHost::create();
            ASSERT_NE (plugin, nullptr);
            // The event starts valid, then one of space, type or size is altered per case.
            auto event = RawParamEvents::valueEvent (0, ParamId::resonance, 0.9);
            event.header.space_id = row.spaceId;
            event.header.type = row.type;
            event.header.size = row.size;
            deliver (*plugin, route, event);
            // Compared exactly: an ignored event leaves the default value unchanged to the bit.
            EXPECT_EQ (valueOf (*plugin, ParamId::resonance), resonanceDefault)
                << "expected the event to be ignored, resonance moved";
        }
}

TEST (ValidatorChecks, UnknownIdsAndNonFiniteValuesChangeNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* what;
        clap_id id;
        double value;
    };
    // Ids that name no parameter, among them hostParamId of the text "Resonance", plus the
    // resonance's own id with non-finite values.
    const Case cases[] = {
        {"CLAP_INVALID_ID", CLAP_INVALID_ID, 0.5},
        {"id 0", 0, 0.5},
        {"id 1", 1, 0.5},
        {"the filter's id + 1", ParamId::filter + 1, 0.5},
        {"the hash of \"Resonance\"", hostParamId ("Resonance"), 0.5},
        {"resonance NaN", ParamId::resonance, nan},
        {"resonance +inf", ParamId::resonance, inf},
        {"resonance -inf", ParamId::resonance, -inf},
    };

    for (const auto route : {Route::process, Route::flush})
        for (const auto& row : cases)
        {
            SCOPED_TRACE (std::string (row.what) + " through " + nameOf (route));
            const auto plugin = CorvaneHost::create();
            ASSERT_NE (plugin, nullptr);
            // All values before and after are compared exactly, so an event that moved any
            // parameter, not only the one it names, fails.
            const auto before = CorvaneHost::paramValues (*plugin);
            deliver (*plugin, route, RawParamEvents::valueEvent (0, row.id, row.value));
            const auto after = CorvaneHost::paramValues (*plugin);
            for (size_t index = 0; index < before.size(); ++index)
                EXPECT_EQ (after[index], before[index]) << "parameter " << index << " moved";
        }
}

// Any state shared between instances (a lazily built table, a static scratch buffer) shows up as
// output that depends on what the other instance does at the same time.
TEST (ValidatorChecks, TwoInstancesOnTwoThreadsShareNothing)
{
    struct Case
    {
        const char* what;
        bool sameSettings;
    };
    const Case cases[] = {{"same settings and input", true}, {"different settings and input", false}};

    // Reference outputs, rendered alone on this thread, one after the other.
    auto aloneA = prepareRun (settingsA, 11);
    auto aloneB = prepareRun (settingsB, 12);
    ASSERT_TRUE (aloneA.plugin && aloneB.plugin);
    render (aloneA);
    render (aloneB);

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.what);
        auto first = prepareRun (settingsA, 11);
        // With the same settings, both instances get the same seed and so do identical work at the
        // same moment.
        auto second = row.sameSettings ? prepareRun (settingsA, 11) : prepareRun (settingsB, 12);
        ASSERT_TRUE (first.plugin && second.plugin);

        // The second run plays on a new thread while the first plays here; both finish before the
        // comparison.
        std::thread otherThread ([&second] { render (second); });
        render (first);
        otherThread.join();

        // Each instance must match its solo rendering sample for sample.
        expectSameOutput (first.output, aloneA.output, "the instance on the test's thread");
        expectSameOutput (second.output, row.sameSettings ? aloneA.output : aloneB.output,
                          "the instance on the other thread");
    }
}
