#pragma once

#include "HostParameterEvent.h"
#include "ParameterEventBridge.h"

#include <clap/events.h>

#include <cstdint>
#include <limits>
#include <optional>

namespace clap_adapter
{
    // The parameter events of one process call, walked once in the host's order, so that each
    // takes effect from its own frame: the call is rendered up to the frame of the next event,
    // the events timed there are applied, and rendering goes on from there. Events the bridge
    // does not act on are skipped and split nothing. Only a position in the host's list is
    // kept, so a call may carry any number of events without costing memory.
    // Audio thread, for the length of one process call.
    class TimedInputEvents
    {
    public:
        static constexpr uint32_t noMoreEvents = std::numeric_limits<uint32_t>::max();

        TimedInputEvents (const clap_input_events_t* events, ParameterEventBridge& bridge);

        TimedInputEvents (const TimedInputEvents&) = delete;
        TimedInputEvents& operator= (const TimedInputEvents&) = delete;

        // Applies every event timed at or before the frame and returns the frame of the next
        // one, or noMoreEvents. Events of one frame apply in the order given, so the last
        // value for a parameter holds; one a host sent out of time order applies at the
        // earliest frame still to come.
        uint32_t applyThrough (uint32_t frame);

        // Applies the rest: events timed at or after the call's last frame take effect from
        // the next call on.
        void applyRest();

    private:
        void findNext();

        const clap_input_events_t* list;
        uint32_t count;
        uint32_t index = 0;
        ParameterEventBridge& bridge;
        std::optional<HostParameterEvent> next;
    };
} // namespace clap_adapter
