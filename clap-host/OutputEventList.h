#pragma once

#include <clap/events.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace claphost
{
    // What a plug-in pushed to the host. paramId and value are filled for parameter value events
    // (paramId alone for gestures) and left at their defaults for other types.
    struct RecordedEvent
    {
        uint16_t type = 0;
        uint16_t spaceId = 0;
        uint32_t time = 0;
        clap_id paramId = CLAP_INVALID_ID;
        double value = 0.0;
    };

    // The output list of process() and flush(). Its storage is reserved up front and a push beyond
    // the capacity is refused, so recording never allocates on the audio thread.
    class OutputEventList
    {
    public:
        explicit OutputEventList (std::size_t capacity = 4096);

        OutputEventList (const OutputEventList&) = delete;
        OutputEventList& operator= (const OutputEventList&) = delete;

        const std::vector<RecordedEvent>& events() const { return recorded; }
        void clear() { recorded.clear(); }

        // The value of the last parameter value event for paramId, if there was one.
        std::optional<double> lastValueOf (clap_id paramId) const;

        const clap_output_events_t* clapEvents() const { return &list; }

    private:
        static bool tryPush (const clap_output_events_t* clapList, const clap_event_header_t* event);

        std::vector<RecordedEvent> recorded;
        clap_output_events_t list;
    };
} // namespace claphost
