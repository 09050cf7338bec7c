#pragma once

#include "BlockRenderer.h"
#include "HostedPlugin.h"

#include <clap/id.h>

#include <cstddef>
#include <optional>
#include <vector>

// Renders a signal through a plug-in in host calls of one size, with parameter events at frames
// of the whole render, delivered in either of the two ways a host may: inside the calls that hold
// their frames, or as the first events of calls that the host starts at their frames.
namespace TimedEventRender
{
    struct Event
    {
        enum class Kind
        {
            value,
            modulation,
        };

        size_t frame;
        Kind kind;
        clap_id id;
        double amount;
    };

    enum class Delivery
    {
        // Calls of the block size; each event in its call at its offset there.
        withinCalls,
        // The host ends a call at every event's frame and sends the event at the next call's frame 0.
        callsSplitAtEvents,
    };

    // The events must be in frame order. Nothing when a process call reports an error.
    std::optional<claphost::Channels> render (claphost::HostedPlugin& plugin, const claphost::Channels& input,
                                              uint32_t blockSize, const std::vector<Event>& events, Delivery delivery);

    // The first frame at which any channel of the two renders differs; their length if none.
    size_t firstDifference (const claphost::Channels& a, const claphost::Channels& b);
} // namespace TimedEventRender
