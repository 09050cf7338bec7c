#include "CorvaneHost.h"
#include "EveryStageSettings.h"
#include "HostValues.h"
#include "ParameterIds.h"
#include "TestSignal.h"
#include "TimedEventRender.h"

#include "PluginParams.h"
#include "ProcessBlock.h"
#include "RawParamEvents.h"
#include "StateStreams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

// CLAP parameter modulation: a host's modulator moves what the engine hears of a continuous
// parameter by an offset in the parameter's own units, from the frame of its event, through the
// same ramps as automation; the parameter keeps its own value for the state, the host and the
// editor.
namespace
{
    using claphost::Channels;
    using claphost::HostedPlugin;
    using claphost::RawParamEvents;
    using Event = TimedEventRender::Event;
    using Delivery = TimedEventRender::Delivery;

    constexpr double sampleRate = 48000.0;
    constexpr uint32_t blockSize = 512;
    constexpr size_t length = 2048;
    constexpr auto value = Event::Kind::value;
    constexpr auto modulation = Event::Kind::modulation;

    std::unique_ptr<HostedPlugin> startedInstance (clap_id id, double base)
    {
        auto plugin = CorvaneHost::create();
        if (plugin == nullptr)
            return nullptr;
        CorvaneHost::setParams (*plugin, everyStageSettings);
        CorvaneHost::setParams (*plugin, {{id, base}});
        EXPECT_TRUE (CorvaneHost::start (*plugin, sampleRate, blockSize));
        return plugin;
    }

    Channels render (HostedPlugin& plugin, const Channels& input, const std::vector<Event>& events)
    {
        auto output = TimedEventRender::render (plugin, input, blockSize, events, Delivery::withinCalls);
        EXPECT_TRUE (output.has_value()) << "a process call failed";
        return output.value_or (Channels{});
    }

    void expectSameRender (const Channels& actual, const Channels& expected, const std::string& what)
    {
        ASSERT_FALSE (actual.empty() || expected.empty()) << what;
        const auto at = TimedEventRender::firstDifference (actual, expected);
        EXPECT_EQ (at, expected.front().size()) << what << ": first difference at frame " << at << ", " << actual[0][at]
                                                << " against " << expected[0][at] << " (left)";
    }

    double valueOf (const HostedPlugin& plugin, clap_id id)
    {
        return claphost::PluginParams (plugin).value (id).value_or (-1.0);
    }

    const char* nameOf (clap_id id)
    {
        switch (id)
        {
            case ParamId::filter:
                return "filter";
            case ParamId::resonance:
                return "resonance";
            case ParamId::delay:
                return "delay";
            case ParamId::reverb:
                return "reverb";
            case ParamId::output:
                return "output";
            default:
                return "delayTime";
        }
    }

    const clap_id continuousParameters[] = {ParamId::filter, ParamId::resonance, ParamId::delay, ParamId::reverb,
                                            ParamId::output};
} // namespace

// A modulation of +0.2 on a base of 0.3 sounds exactly as automation from 0.3 to 0.5 at the same
// frame; beyond the range, as automation to the range's end.
TEST (Modulation, SoundsAsTheSameMoveMadeByAutomation)
{
    struct Case
    {
        clap_id id;
        double base;
        double offset;
        double automatedTo;
    };
    const Case cases[] = {
        {ParamId::filter, 0.3, 0.2, 0.5},    {ParamId::resonance, 0.3, 0.2, 0.5}, {ParamId::delay, 0.3, 0.2, 0.5},
        {ParamId::reverb, 0.3, 0.2, 0.5},    {ParamId::output, 0.3, 0.2, 0.5},    {ParamId::output, 0.8, -0.35, 0.45},
        {ParamId::resonance, 0.8, 0.5, 1.0}, {ParamId::filter, 0.2, -0.6, 0.0},   {ParamId::output, 0.7, 25.0, 1.0},
        {ParamId::delay, 0.4, -1.0e9, 0.0},
    };
    const auto input = TestSignal::noiseWithImpulses (2, length, 5);

    for (const auto& row : cases)
    {
        SCOPED_TRACE (std::string (nameOf (row.id)) + " at " + std::to_string (row.base) + ", modulated by " +
                      std::to_string (row.offset));
        const auto modulated = startedInstance (row.id, row.base);
        const auto automated = startedInstance (row.id, row.base);
        ASSERT_TRUE (modulated && automated);

        const auto withModulation = render (*modulated, input, {{300, modulation, row.id, row.offset}});
        const auto withAutomation = render (*automated, input, {{300, value, row.id, row.automatedTo}});
        expectSameRender (withModulation, withAutomation, "modulated against automated");
        EXPECT_NEAR (valueOf (*modulated, row.id), row.base, 1e-6) << "the parameter's own value moved";
    }
}

// On, moved, under a base that automation moves meanwhile, and cleared: the engine follows base
// plus offset at every step, as automation to the sums would have it.
TEST (Modulation, FollowsTheBasePlusTheOffsetAsTheyMove)
{
    for (const auto id : continuousParameters)
    {
        SCOPED_TRACE (nameOf (id));
        const std::vector<Event> modulationSteps = {{100, modulation, id, 0.2},
                                                    {600, value, id, 0.4},
                                                    {900, modulation, id, -0.1},
                                                    {1400, modulation, id, 0.0}};
        const std::vector<Event> automationSteps = {
            {100, value, id, 0.5}, {600, value, id, 0.6}, {900, value, id, 0.3}, {1400, value, id, 0.4}};

        const auto modulated = startedInstance (id, 0.3);
        const auto automated = startedInstance (id, 0.3);
        ASSERT_TRUE (modulated && automated);
        const auto input = TestSignal::noiseWithImpulses (2, length, 6);
        expectSameRender (render (*modulated, input, modulationSteps), render (*automated, input, automationSteps),
                          "modulated against automated");
        EXPECT_NEAR (valueOf (*modulated, id), 0.4, 1e-6) << "expected the last automated base";
    }
}

// What is saved, what the host reads and shows, and what the plug-in reports stay the base.
TEST (Modulation, LeavesTheParametersOwnValueSavedShownAndReported)
{
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    CorvaneHost::setParams (*plugin, everyStageSettings);
    const claphost::StateStreams state (*plugin);
    const claphost::PluginParams params (*plugin);
    const auto unmodulated = CorvaneHost::create();
    ASSERT_NE (unmodulated, nullptr);
    CorvaneHost::setParams (*unmodulated, everyStageSettings);
    const auto savedBefore = state.save();
    const auto valuesBefore = CorvaneHost::paramValues (*plugin);
    std::vector<std::optional<std::string>> textsBefore;
    for (size_t index = 0; index < valuesBefore.size(); ++index)
        textsBefore.push_back (params.valueToText (ParamId::all[index], valuesBefore[index]));
    ASSERT_TRUE (savedBefore.has_value());
    ASSERT_TRUE (CorvaneHost::start (*plugin, sampleRate, blockSize));
    ASSERT_TRUE (CorvaneHost::start (*unmodulated, sampleRate, blockSize));

    const auto input = TestSignal::noiseWithImpulses (2, 2 * blockSize, 11);
    std::vector<Event> modulations;
    for (const auto id : continuousParameters)
        modulations.push_back ({100, modulation, id, 0.37});
    const auto modulated = TimedEventRender::render (*plugin, input, blockSize, modulations, Delivery::withinCalls);
    const auto expected = render (*unmodulated, input, {});
    ASSERT_TRUE (modulated.has_value());
    EXPECT_LT (TimedEventRender::firstDifference (*modulated, expected), input.front().size())
        << "the modulation was not heard";
    // The plug-in hands the host what changed since its last call at the start of the next one;
    // this call modulates once more.
    claphost::ProcessBlock block (2, blockSize);
    block.inputEvents().addParamMod (0, ParamId::filter, -0.2);
    ASSERT_EQ (plugin->process (block, blockSize), CLAP_PROCESS_CONTINUE);
    ASSERT_EQ (plugin->process (block, blockSize), CLAP_PROCESS_CONTINUE);

    const auto valuesAfter = CorvaneHost::paramValues (*plugin);
    EXPECT_EQ (valuesAfter, valuesBefore) << "params.get_value moved with the modulation";
    for (size_t index = 0; index < valuesAfter.size(); ++index)
        EXPECT_EQ (params.valueToText (ParamId::all[index], valuesAfter[index]), textsBefore[index])
            << "the text a host shows for parameter " << index;
    EXPECT_EQ (state.save(), savedBefore) << "the saved state holds the modulated values";
    for (const auto& event : block.outputEvents().events())
        EXPECT_NE (event.type, CLAP_EVENT_PARAM_VALUE)
            << "the plug-in reported a value of parameter 0x" << std::hex << event.paramId << ": " << event.value;
}

// A modulation holds until the host sends another amount: a reset, a deactivation and a state
// load leave it, since the host goes on drawing it. The engine goes on as if the host's automation
// held the modulated value.
TEST (Modulation, StaysThroughResetDeactivationAndStateLoad)
{
    enum class Action
    {
        reset,
        reactivate,
        loadState,
    };
    struct Case
    {
        const char* what;
        Action action;
    };
    const Case cases[] = {{"reset", Action::reset},
                          {"deactivation and activation", Action::reactivate},
                          {"a state load", Action::loadState}};

    const auto document = []
    {
        const auto donor = CorvaneHost::create();
        CorvaneHost::setParams (*donor, everyStageSettings);
        CorvaneHost::setParams (*donor, {{ParamId::filter, 0.3}});
        return claphost::StateStreams (*donor).save().value_or (std::vector<uint8_t>{});
    }();
    ASSERT_FALSE (document.empty());
    constexpr double base = 0.3;

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.what);
        const auto modulated = startedInstance (ParamId::filter, base);
        const auto automated = startedInstance (ParamId::filter, base);
        ASSERT_TRUE (modulated && automated);
        const auto before = TestSignal::noiseWithImpulses (2, length, 7);
        const auto after = TestSignal::noiseWithImpulses (2, length, 8);

        expectSameRender (render (*modulated, before, {{0, modulation, ParamId::filter, 0.4}}),
                          render (*automated, before, {{0, value, ParamId::filter, base + 0.4}}), "while modulated");

        // The automated instance is brought to the modulated value again by the host wherever
        // something else moved its parameter: a load of a document that holds the base.
        std::vector<Event> stillModulated;
        for (auto* plugin : {modulated.get(), automated.get()})
        {
            const auto isAutomated = plugin == automated.get();
            switch (row.action)
            {
                case Action::reset:
                    plugin->reset();
                    break;
                case Action::reactivate:
                    plugin->stopProcessing();
                    plugin->deactivate();
                    ASSERT_TRUE (CorvaneHost::start (*plugin, sampleRate, blockSize));
                    break;
                case Action::loadState:
                    ASSERT_TRUE (claphost::StateStreams (*plugin).load (document));
                    if (isAutomated)
                        stillModulated = {{0, value, ParamId::filter, base + 0.4}};
                    break;
            }
        }

        expectSameRender (render (*modulated, after, {}), render (*automated, after, stillModulated),
                          "after the action");
    }
}

// The same modulation handed over by params.flush, while the plug-in is active but not processing,
// holds from the first frame of the next call.
TEST (Modulation, AFlushedModulationHoldsFromTheNextCall)
{
    const auto send = [] (HostedPlugin& plugin, const claphost::InputEventList& events)
    {
        claphost::OutputEventList out;
        claphost::PluginParams (plugin).flush (events, out);
    };
    const auto input = TestSignal::noiseWithImpulses (2, length, 9);

    std::vector<Channels> renders;
    for (const auto kind : {modulation, value})
    {
        const auto plugin = CorvaneHost::create();
        ASSERT_NE (plugin, nullptr);
        CorvaneHost::setParams (*plugin, everyStageSettings);
        CorvaneHost::setParams (*plugin, {{ParamId::reverb, 0.3}});
        ASSERT_TRUE (plugin->activate (sampleRate, 1, blockSize));
        claphost::InputEventList events;
        if (kind == modulation)
            events.addParamMod (0, ParamId::reverb, 0.45);
        else
            events.addParamValue (0, ParamId::reverb, 0.75);
        send (*plugin, events);
        ASSERT_TRUE (plugin->startProcessing());
        renders.push_back (render (*plugin, input, {}));
    }
    expectSameRender (renders[0], renders[1], "flushed modulation against flushed automation");
}

// Events the plug-in cannot act on change nothing, and do not even split the call they are in:
// modulation of one voice (there are none), of the stepped delay time, of unknown ids, with
// amounts that are no numbers, of other event spaces or cut short.
TEST (Modulation, EventsItCannotActOnAreIgnored)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();
    const auto event = [] (clap_id id, double amount) { return RawParamEvents::modEvent (300, id, amount); };
    struct Case
    {
        const char* what;
        clap_event_param_mod_t event;
    };
    std::vector<Case> cases = {
        {"the stepped delay time", event (ParamId::delayTime, 1.0)},
        {"an unknown id", event (0x12345678, 0.3)},
        {"NaN", event (ParamId::filter, nan)},
        {"+infinity", event (ParamId::resonance, inf)},
        {"-infinity", event (ParamId::output, -inf)},
    };
    const auto addCase = [&cases, &event] (const char* what, auto change)
    {
        auto modified = event (ParamId::filter, 0.4);
        change (modified);
        cases.push_back ({what, modified});
    };
    addCase ("note id 7", [] (clap_event_param_mod_t& e) { e.note_id = 7; });
    addCase ("port 0", [] (clap_event_param_mod_t& e) { e.port_index = 0; });
    addCase ("channel 0", [] (clap_event_param_mod_t& e) { e.channel = 0; });
    addCase ("key 60", [] (clap_event_param_mod_t& e) { e.key = 60; });
    addCase ("another event space", [] (clap_event_param_mod_t& e) { e.header.space_id = 0x4321; });
    addCase ("a header's size",
             [] (clap_event_param_mod_t& e) { e.header.size = static_cast<uint32_t> (sizeof (clap_event_header_t)); });

    const auto input = TestSignal::noiseWithImpulses (2, length, 10);
    const auto untouched = startedInstance (ParamId::filter, 0.3);
    const auto modulated = startedInstance (ParamId::filter, 0.3);
    ASSERT_TRUE (untouched && modulated);
    const auto expected = render (*untouched, input, {});
    // The event every row starts from is heard, so a row that changes nothing proves something.
    EXPECT_LT (TimedEventRender::firstDifference (render (*modulated, input, {{300, modulation, ParamId::filter, 0.4}}),
                                                  expected),
               length)
        << "the well-formed modulation the rows start from was not heard";

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.what);
        const auto plugin = startedInstance (ParamId::filter, 0.3);
        ASSERT_NE (plugin, nullptr);
        RawParamEvents events;
        events.add (row.event);
        claphost::ProcessBlock block (2, blockSize);
        block.setTempo (128.0);
        Channels output (2, std::vector<float> (length));
        for (size_t start = 0; start < length; start += blockSize)
        {
            for (uint32_t channel = 0; channel < 2; ++channel)
                std::copy_n (input[channel].begin() + static_cast<std::ptrdiff_t> (start), blockSize,
                             block.input (channel));
            auto process = block.prepare (blockSize);
            if (start == 0)
                process.in_events = events.clapEvents();
            ASSERT_EQ (plugin->process (process), CLAP_PROCESS_CONTINUE);
            for (uint32_t channel = 0; channel < 2; ++channel)
                std::copy_n (block.output (channel), blockSize,
                             output[channel].begin() + static_cast<std::ptrdiff_t> (start));
        }
        expectSameRender (output, expected, "with the event against without it");
    }
}
