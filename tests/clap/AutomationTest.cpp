/*
 * Tests how the plug-in takes parameter changes from a host: value events in a process call, and
 * events in a flush while inactive or active but stopped. It also covers events that must be
 * ignored, values outside a parameter's range, and a state load. Expectations come from
 * defaultValues in the order CorvaneHost::paramValues returns. HostValue converts dB and note
 * lengths into the values a host sends. Each case makes a fresh instance.
 */
#include "CorvaneHost.h"
#include "HostValues.h"
#include "ParameterIds.h"
#include "StateDocument.h"

#include "BlockRenderer.h"
#include "PluginParams.h"
#include "ProcessBlock.h"
#include "StateStreams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
    using claphost::HostedPlugin;
    using claphost::PluginParams;
    using claphost::ProcessBlock;

    constexpr double sampleRate = 48000.0;
    constexpr uint32_t blockSize = 512;
    // The output level glides over 50 ms.
    constexpr double outputRampSamples = 0.05 * sampleRate;

    // The tests set index 1 through resonance, 4 through reverb and 5 through output, so this
    // vector follows the plug-in's parameter order.
    std::vector<double> defaultValues()
    {
        return {HostValue::filter (0.0), 0.25, 0.0, HostValue::dottedEighth, 0.0, HostValue::output (0.0)};
    }

    void expectValues (const HostedPlugin& plugin, const std::vector<double>& expected)
    {
        const auto actual = CorvaneHost::paramValues (plugin);
        for (size_t index = 0; index < expected.size(); ++index)
            EXPECT_NEAR (actual[index], expected[index], 1e-6) << "parameter " << index;
    }

    struct IgnoredEvent
    {
        const char* what;
        clap_id id;
        double value;
        uint16_t spaceId;
    };

    // Any space id other than CLAP_CORE_EVENT_SPACE_ID; the plug-in must not read the event as a
    // core parameter event.
    constexpr uint16_t foreignSpace = 0x4321;

    // Each row must leave every parameter at its default: an id the plug-in lacks, an event in
    // another space, or a value that is not finite. The infinities must not be limited to an end
    // of the range the way finite out-of-range values are.
    const IgnoredEvent ignoredEvents[] = {
        {"unknown id", 0x12345678, 0.3, CLAP_CORE_EVENT_SPACE_ID},
        {"foreign event space", ParamId::output, 0.0, foreignSpace},
        {"NaN", ParamId::output, std::nan (""), CLAP_CORE_EVENT_SPACE_ID},
        {"+infinity", ParamId::resonance, HUGE_VAL, CLAP_CORE_EVENT_SPACE_ID},
        {"-infinity", ParamId::filter, -HUGE_VAL, CLAP_CORE_EVENT_SPACE_ID},
    };
} // namespace

TEST (Automation, ParamEventChangesTheValueAndTheOutputFromItsOwnBlock)
{
    const auto automated = CorvaneHost::create();
    const auto reference = CorvaneHost::create();
    ASSERT_TRUE (automated && reference);
    ASSERT_TRUE (CorvaneHost::start (*automated, sampleRate, blockSize));
    ASSERT_TRUE (CorvaneHost::start (*reference, sampleRate, blockSize));

    // Both instances get the same constant 0.25 input, but only the automated block carries the
    // event at frame 0. The reference therefore shows the output without it.
    ProcessBlock automatedBlock (2, blockSize);
    ProcessBlock referenceBlock (2, blockSize);
    for (auto* block : {&automatedBlock, &referenceBlock})
        for (uint32_t channel = 0; channel < 2; ++channel)
            std::fill_n (block->input (channel), blockSize, 0.25f);
    automatedBlock.inputEvents().addParamValue (0, ParamId::output, HostValue::output (-24.0));

    ASSERT_EQ (automated->process (automatedBlock, blockSize), CLAP_PROCESS_CONTINUE);
    ASSERT_EQ (reference->process (referenceBlock, blockSize), CLAP_PROCESS_CONTINUE);

    EXPECT_NEAR (PluginParams (*automated).value (ParamId::output).value_or (-1.0), HostValue::output (-24.0), 1e-6);

    // 512 of the 2400 steps from 0 dB towards -24 dB.
    const auto gainAfterBlock = 1.0 - (1.0 - HostValue::gain (-24.0)) * blockSize / outputRampSamples;
    // The 1e-3 tolerance allows the glide's shape to differ from the straight line assumed above.
    // The reference's last sample must stay exactly 0.25, its input unchanged.
    EXPECT_NEAR (automatedBlock.output (0)[blockSize - 1], 0.25 * gainAfterBlock, 1e-3)
        << "the level ramp did not start in the block carrying the event";
    EXPECT_FLOAT_EQ (referenceBlock.output (0)[blockSize - 1], 0.25f);
}

TEST (Automation, FlushAppliesEventsWhileNotProcessing)
{
    struct Case
    {
        const char* when;
        bool activeBeforeFlush;
    };
    // Flush is tried on an inactive instance and on one activated but not started: the two states
    // in which a host flushes instead of processing.
    for (const auto& [when, activeBeforeFlush] : {Case{"inactive", false}, Case{"active, stopped", true}})
    {
        SCOPED_TRACE (when);
        const auto plugin = CorvaneHost::create();
        ASSERT_NE (plugin, nullptr);
        if (activeBeforeFlush)
        {
            ASSERT_TRUE (plugin->activate (sampleRate, 1, blockSize));
        }

        CorvaneHost::setParams (*plugin, {{ParamId::output, HostValue::output (-24.0)}, {ParamId::resonance, 0.5}});
        auto expected = defaultValues();
        expected[1] = 0.5;
        expected[5] = HostValue::output (-24.0);
        expectValues (*plugin, expected);

        // The short-circuit activates only the inactive case; the other was activated before the
        // flush.
        ASSERT_TRUE (plugin->isActive() || plugin->activate (sampleRate, 1, blockSize));
        ASSERT_TRUE (plugin->startProcessing());
        ProcessBlock block (2, blockSize);
        const auto output =
            claphost::BlockRenderer (*plugin, block).render (CorvaneHost::constantSignal (2, 4096, 0.5f), blockSize);
        ASSERT_TRUE (output.has_value());
        // 4096 frames is eight blocks, longer than the 2400-frame glide, so the last sample has
        // settled at 0.5 times the -24 dB gain.
        EXPECT_NEAR (output->at (0).back(), 0.5 * HostValue::gain (-24.0), 1e-4);
    }
}

TEST (Automation, InvalidEventsAreIgnoredInFlush)
{
    for (const auto& event : ignoredEvents)
    {
        const auto plugin = CorvaneHost::create();
        ASSERT_NE (plugin, nullptr);
        claphost::InputEventList in;
        in.addParamValue (0, event.id, event.value, event.spaceId);
        claphost::OutputEventList out;
        PluginParams (*plugin).flush (in, out);

        SCOPED_TRACE (event.what);
        expectValues (*plugin, defaultValues());
    }
}

TEST (Automation, InvalidEventsAreIgnoredInProcess)
{
    for (const auto& event : ignoredEvents)
    {
        SCOPED_TRACE (event.what);
        const auto plugin = CorvaneHost::create();
        ASSERT_NE (plugin, nullptr);
        ASSERT_TRUE (CorvaneHost::start (*plugin, sampleRate, blockSize));

        ProcessBlock block (2, blockSize);
        block.inputEvents().addParamValue (0, event.id, event.value, event.spaceId);
        const auto output =
            claphost::BlockRenderer (*plugin, block).render (CorvaneHost::constantSignal (2, 4096, 0.5f), blockSize);
        ASSERT_TRUE (output.has_value());

        expectValues (*plugin, defaultValues());
        // The output must also equal the 0.5 input sample for sample, so an ignored event must not
        // start a glide either.
        for (const auto& channel : *output)
            EXPECT_TRUE (std::all_of (channel.begin(), channel.end(), [] (float sample) { return sample == 0.5f; }))
                << "an idle plug-in no longer passes its input unchanged";
    }
}

TEST (Automation, OutOfRangeValuesAreLimitedToTheRange)
{
    struct Case
    {
        const char* what;
        clap_id id;
        double sent;
        double limited;
    };
    // Values beyond an end of a range are limited to that end: resonance, filter and output to 1
    // above and 0 below. delayTime is limited to HostValue::sixteenth above and HostValue::quarter
    // below.
    const Case cases[] = {
        {"resonance 2", ParamId::resonance, 2.0, 1.0},
        {"resonance -1", ParamId::resonance, -1.0, 0.0},
        {"filter 1.5", ParamId::filter, 1.5, 1.0},
        {"output -0.5", ParamId::output, -0.5, 0.0},
        {"delayTime 7", ParamId::delayTime, 7.0, HostValue::sixteenth},
        {"delayTime -2", ParamId::delayTime, -2.0, HostValue::quarter},
    };

    for (const auto& row : cases)
    {
        const auto plugin = CorvaneHost::create();
        ASSERT_NE (plugin, nullptr);
        CorvaneHost::setParams (*plugin, {{row.id, row.sent}});
        EXPECT_NEAR (PluginParams (*plugin).value (row.id).value_or (-1.0), row.limited, 1e-6) << row.what;
    }
}

// A host that records automation would record value events as moves of the controls: a state
// load reaches it as one rescan of the values, and nothing else.
TEST (Automation, AStateLoadReachesTheHostAsOneValuesRescan)
{
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const auto document = StateDocument::wrap (StateDocument::declaration + "<CorvaneState stateVersion=\"1\">" +
                                               StateDocument::param ("output", "-12.0") +
                                               StateDocument::param ("reverb", "0.5") + "</CorvaneState>");
    // The document sets output to -12 dB and reverb to 0.5. The main-thread callback then runs, so
    // any rescan the plug-in sends from it is recorded before the calls are counted.
    ASSERT_TRUE (claphost::StateStreams (*plugin).load (document));
    plugin->runMainThreadCallback();

    const auto& calls = plugin->host().calls();
    ASSERT_EQ (calls.paramRescans.size(), 1u)
        << "expected one rescan after the load, got " << calls.paramRescans.size();
    EXPECT_NE (calls.paramRescans.front() & CLAP_PARAM_RESCAN_VALUES, 0u)
        << "expected CLAP_PARAM_RESCAN_VALUES, got flags 0x" << std::hex << calls.paramRescans.front();
    // A flush request would ask the host to call flush, and a recording host would take the value
    // events it returns as control moves. The rescan alone must carry the load.
    EXPECT_EQ (calls.paramFlushRequests, 0)
        << "expected no flush request after a load, got " << calls.paramFlushRequests;

    const auto valueEventsIn = [] (const claphost::OutputEventList& list)
    {
        return std::count_if (list.events().begin(), list.events().end(),
                              [] (const claphost::RecordedEvent& event)
                              { return event.type == CLAP_EVENT_PARAM_VALUE; });
    };

    claphost::InputEventList none;
    claphost::OutputEventList flushed;
    // Neither a flush with no input events nor the first process call may send the loaded values
    // back as CLAP_EVENT_PARAM_VALUE events.
    PluginParams (*plugin).flush (none, flushed);
    EXPECT_EQ (valueEventsIn (flushed), 0)
        << "expected no value event in the flush after a load, got " << valueEventsIn (flushed);

    ASSERT_TRUE (CorvaneHost::start (*plugin, sampleRate, blockSize));
    ProcessBlock block (2, blockSize);
    ASSERT_EQ (plugin->process (block, blockSize), CLAP_PROCESS_CONTINUE);
    EXPECT_EQ (valueEventsIn (block.outputEvents()), 0)
        << "expected no value event in the first process call after a load, got "
        << valueEventsIn (block.outputEvents());

    // The loaded values must still take effect: reverb at index 4 and output at index 5, the two
    // the document set, while the others keep their defaults.
    auto expected = defaultValues();
    expected[4] = 0.5;
    expected[5] = HostValue::output (-12.0);
    expectValues (*plugin, expected);
}
