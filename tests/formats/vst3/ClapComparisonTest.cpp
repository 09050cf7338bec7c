// The VST3 held against the CLAP, the reference every format is held against: the same
// automation, with points inside the host's calls, gives the same samples through both.

#include "CorvaneHost.h"
#include "ParameterIds.h"
#include "TimedEventRender.h"
#include "Vst3TimedPointRender.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // A VST3 parameter's number is the CLAP's with the top bit cleared.
    constexpr Steinberg::Vst::ParamID vst3Id (uint32_t clapId) { return clapId & 0x7fffffffu; }

    // Two unrelated tones, loud enough to reach the clipper's knee.
    claphost::Channels tones (size_t length)
    {
        claphost::Channels channels (2, std::vector<float> (length));
        for (size_t i = 0; i < length; ++i)
        {
            const auto t = static_cast<double> (i) / 48000.0;
            channels[0][i] = static_cast<float> (0.6 * std::sin (2.0 * M_PI * 220.0 * t));
            channels[1][i] = static_cast<float> (0.6 * std::sin (2.0 * M_PI * 331.0 * t));
        }
        return channels;
    }
} // namespace

TEST (Vst3AgainstClap, PointsInsideCallsSoundAsTheClapsEventsThere)
{
    using Kind = TimedEventRender::Event::Kind;
    constexpr uint32_t callSize = 512;
    constexpr size_t length = 16384;

    // Normalised values, the same in both formats but for Delay Time, which a CLAP host sends as
    // its index and a VST3 host as the index over its three steps.
    struct Change
    {
        size_t frame;
        uint32_t clapId;
        double normalised;
    };
    constexpr double sixteenth = 3.0;
    std::vector<Change> changes = {{0, ParamId::delay, 0.6},     {100, ParamId::reverb, 0.5},
                                   {300, ParamId::filter, 0.2},  {777, ParamId::resonance, 0.7},
                                   {2000, ParamId::filter, 0.8}, {4100, ParamId::output, 0.4},
                                   {7001, ParamId::filter, 0.5}, {9000, ParamId::delay, 0.1}};
    for (size_t frame = 10000; frame < 12000; frame += 100)
        changes.push_back ({frame, ParamId::output, 0.5 + 0.02 * static_cast<double> ((frame / 100) % 10)});

    std::vector<TimedEventRender::Event> clapEvents{{0, Kind::value, ParamId::delayTime, sixteenth}};
    std::vector<Vst3TimedPointRender::Point> vst3Points{{0, vst3Id (ParamId::delayTime), 1.0}};
    for (const auto& change : changes)
    {
        clapEvents.push_back ({change.frame, Kind::value, change.clapId, change.normalised});
        vst3Points.push_back ({change.frame, vst3Id (change.clapId), change.normalised});
    }

    const auto input = tones (length);
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (CorvaneHost::start (*plugin, 48000.0, callSize));
    const auto clap =
        TimedEventRender::render (*plugin, input, callSize, clapEvents, TimedEventRender::Delivery::withinCalls);
    const auto vst3 =
        Vst3TimedPointRender::render (input, callSize, vst3Points, Vst3TimedPointRender::Delivery::withinCalls);
    const auto vst3LastOnly = Vst3TimedPointRender::render (input, callSize, vst3Points,
                                                            Vst3TimedPointRender::Delivery::lastPointAtCallStart);
    ASSERT_TRUE (clap.has_value() && vst3.has_value() && vst3LastOnly.has_value());

    ASSERT_LT (TimedEventRender::firstDifference (*clap, *vst3LastOnly), length)
        << "the points at their offsets sound as the last points at each call's start, so equal renders would "
           "prove nothing";
    EXPECT_EQ (TimedEventRender::firstDifference (*clap, *vst3), length)
        << "the VST3 departs from the CLAP at that frame";
}
