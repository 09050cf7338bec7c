#include "CorvaneHost.h"
#include "EveryStageSettings.h"
#include "HostValues.h"
#include "ParameterIds.h"
#include "TestSignal.h"
#include "TimedEventRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// A parameter event takes effect at its own frame of the call that carries it, whatever the
// host's block size: the plug-in renders a call in pieces that end where events fall, and each
// piece exactly as the call a host would have made of it.
namespace
{
    using claphost::Channels;
    using Event = TimedEventRender::Event;
    using Delivery = TimedEventRender::Delivery;

    constexpr double sampleRate = 48000.0;
    constexpr auto value = Event::Kind::value;
    constexpr auto modulation = Event::Kind::modulation;

    std::unique_ptr<claphost::HostedPlugin> startedInstance (std::initializer_list<CorvaneHost::ParamChange> settings,
                                                             uint32_t maxFrames)
    {
        auto plugin = CorvaneHost::create();
        if (plugin == nullptr)
            return nullptr;
        CorvaneHost::setParams (*plugin, settings);
        EXPECT_TRUE (CorvaneHost::start (*plugin, sampleRate, maxFrames));
        return plugin;
    }

    std::string describe (const Channels& a, const Channels& b)
    {
        const auto at = TimedEventRender::firstDifference (a, b);
        if (at == a.front().size())
            return "none";
        return "first at frame " + std::to_string (at) + ": " + std::to_string (a[0][at]) + " against " +
               std::to_string (b[0][at]) + " (left)";
    }

    // A ramp of values for one parameter, an event every `spacing` frames from `first` on.
    std::vector<Event> ramp (clap_id id, size_t first, size_t spacing, size_t count)
    {
        std::vector<Event> events;
        for (size_t index = 0; index < count; ++index)
            events.push_back ({first + index * spacing, value, id, 0.2 + 0.6 * static_cast<double> (index % 7) / 6.0});
        return events;
    }
} // namespace

// The plug-in idle but for its output level, so the output is the input times the level's ramp
// and the first frame that differs from the input is where the level began to move.
TEST (SampleAccurateAutomation, AChangeShowsAtItsOwnFrameAtEveryBlockSize)
{
    const size_t eventFrames[] = {1, 31, 32, 33, 63, 64, 255, 511, 1023, 1500};
    constexpr size_t length = 2048;
    const Channels input (2, std::vector<float> (length, 0.5f));

    for (const auto frame : eventFrames)
    {
        const std::vector<Event> events = {{frame, value, ParamId::output, HostValue::output (-12.0)}};
        std::vector<Channels> renders;
        for (const uint32_t blockSize : {64u, 256u, 1024u})
        {
            SCOPED_TRACE ("level moved at frame " + std::to_string (frame) + ", blocks of " +
                          std::to_string (blockSize));
            const auto plugin = startedInstance ({}, blockSize);
            ASSERT_NE (plugin, nullptr);
            const auto output = TimedEventRender::render (*plugin, input, blockSize, events, Delivery::withinCalls);
            ASSERT_TRUE (output.has_value());
            EXPECT_EQ (TimedEventRender::firstDifference (*output, input), frame)
                << "expected the level to move from frame " << frame;
            renders.push_back (*output);
        }
        for (size_t index = 1; index < renders.size(); ++index)
            EXPECT_EQ (TimedEventRender::firstDifference (renders[index], renders[0]), length)
                << "event at frame " << frame << ": the render at the " << index + 1
                << "th block size differs from the one at blocks of 64: " << describe (renders[index], renders[0]);
    }
}

// With every stage sounding, a render whose events sit inside the host's calls equals, sample for
// sample, one whose host ended its calls at the events' frames, and nothing changes before the
// first event.
TEST (SampleAccurateAutomation, EventsWithinACallSoundAsCallsSplitAtThem)
{
    struct Case
    {
        const char* what;
        uint32_t maxFrames; // promised at activation
        uint32_t blockSize; // the host's calls
        std::vector<Event> events;
    };
    const auto level = HostValue::output (-9.0);
    const Case cases[] = {
        {"events at frames 1, 31, 32, 33 and the last of a call",
         512,
         512,
         {{1, value, ParamId::filter, HostValue::filter (0.4)},
          {31, value, ParamId::resonance, 0.9},
          {32, value, ParamId::delay, 0.8},
          {33, value, ParamId::reverb, 0.9},
          {511, value, ParamId::output, level}}},
        {"every parameter at one frame",
         512,
         512,
         {{300, value, ParamId::filter, HostValue::filter (0.6)},
          {300, value, ParamId::resonance, 0.1},
          {300, value, ParamId::delay, 0.2},
          {300, value, ParamId::delayTime, HostValue::quarter},
          {300, value, ParamId::reverb, 0.9},
          {300, value, ParamId::output, level}}},
        {"three values for one parameter at one frame",
         512,
         512,
         {{300, value, ParamId::filter, HostValue::filter (0.9)},
          {300, value, ParamId::filter, HostValue::filter (-0.9)},
          {300, value, ParamId::filter, HostValue::filter (0.2)}}},
        {"a ramp every 64 frames off the chunk grid", 512, 512, ramp (ParamId::filter, 40, 64, 30)},
        {"the same ramp in blocks of 64 of a 512 preparation", 512, 64, ramp (ParamId::filter, 40, 64, 30)},
        {"a ramp of the level in blocks of 256", 256, 256, ramp (ParamId::output, 7, 100, 19)},
        {"calls of 1000 frames beyond the 256 promised", 256, 1000, ramp (ParamId::reverb, 100, 300, 6)},
        {"modulation moved within calls",
         512,
         512,
         {{77, modulation, ParamId::filter, 0.3},
          {300, modulation, ParamId::output, -0.2},
          {700, modulation, ParamId::filter, -0.5},
          {1201, modulation, ParamId::filter, 0.0}}},
    };
    constexpr size_t length = 2048;
    const auto input = TestSignal::noiseWithImpulses (2, length, 99);

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.what);
        const auto automated = startedInstance (everyStageSettings, row.maxFrames);
        const auto split = startedInstance (everyStageSettings, row.maxFrames);
        const auto still = startedInstance (everyStageSettings, row.maxFrames);
        ASSERT_TRUE (automated && split && still);

        const auto withinCalls =
            TimedEventRender::render (*automated, input, row.blockSize, row.events, Delivery::withinCalls);
        const auto splitAtEvents =
            TimedEventRender::render (*split, input, row.blockSize, row.events, Delivery::callsSplitAtEvents);
        const auto withoutEvents = TimedEventRender::render (*still, input, row.blockSize, {}, Delivery::withinCalls);
        ASSERT_TRUE (withinCalls && splitAtEvents && withoutEvents);

        EXPECT_EQ (TimedEventRender::firstDifference (*withinCalls, *splitAtEvents), length)
            << "expected the render of calls split at the events, differences: "
            << describe (*withinCalls, *splitAtEvents);
        const auto firstChange = TimedEventRender::firstDifference (*withinCalls, *withoutEvents);
        EXPECT_GE (firstChange, row.events.front().frame) << "the output changed before the first event";
        EXPECT_LT (firstChange, length) << "the events changed nothing";
    }
}

// Events of one frame apply in the order given: of three values for a parameter, the last holds
// from that frame, as if it had come alone, and nothing moves before it.
TEST (SampleAccurateAutomation, OfSeveralValuesAtOneFrameTheLastHolds)
{
    const std::vector<Event> threeValues = {{300, value, ParamId::filter, HostValue::filter (0.9)},
                                            {300, value, ParamId::filter, HostValue::filter (-0.9)},
                                            {300, value, ParamId::filter, HostValue::filter (0.2)}};
    const std::vector<Event> lastAlone = {threeValues.back()};
    const auto input = TestSignal::noiseWithImpulses (2, 2048, 99);

    const auto several = startedInstance (everyStageSettings, 512);
    const auto single = startedInstance (everyStageSettings, 512);
    const auto still = startedInstance (everyStageSettings, 512);
    ASSERT_TRUE (several && single && still);
    const auto withSeveral = TimedEventRender::render (*several, input, 512, threeValues, Delivery::withinCalls);
    const auto withLast = TimedEventRender::render (*single, input, 512, lastAlone, Delivery::withinCalls);
    const auto withoutEvents = TimedEventRender::render (*still, input, 512, {}, Delivery::withinCalls);
    ASSERT_TRUE (withSeveral && withLast && withoutEvents);
    EXPECT_EQ (TimedEventRender::firstDifference (*withSeveral, *withLast), input.front().size())
        << "expected the render of the last value alone, differences: " << describe (*withSeveral, *withLast);
    EXPECT_EQ (TimedEventRender::firstDifference (*withSeveral, *withoutEvents), 300u)
        << "expected the filter to move from frame 300";
}
