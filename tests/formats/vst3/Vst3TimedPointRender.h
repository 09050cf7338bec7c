#pragma once

#include <pluginterfaces/vst/vsttypes.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Renders a signal through a fresh instance of the built Corvane.vst3 (RawVst3Host) in process
// calls of one size, at 48 kHz and 128 BPM (the tempo TimedEventRender gives the CLAP), with
// parameter points at frames of the whole render, delivered in one of three ways.
namespace Vst3TimedPointRender
{
    using Channels = std::vector<std::vector<float>>;

    struct Point
    {
        size_t frame;
        Steinberg::Vst::ParamID id;
        double value;
    };

    enum class Delivery
    {
        // Calls of the block size; each point in its call's queue at its offset there.
        withinCalls,
        // The host ends a call at every point's frame and sends the point at the next call's offset 0.
        callsSplitAtPoints,
        // Calls of the block size, with only each parameter's last point of a call, at offset 0:
        // what a plug-in that applies one value per parameter and call renders.
        lastPointAtCallStart,
    };

    // The points must be in frame order. Nothing (with the test failed) when the plug-in can't be
    // loaded or a call is refused.
    std::optional<Channels> render (const Channels& input, uint32_t blockSize, const std::vector<Point>& points,
                                    Delivery delivery);
} // namespace Vst3TimedPointRender
