#pragma once

#include <clap/events.h>

#include <vector>

namespace claphost
{
    // The voices an event is meant for, as CLAP addresses them; -1 in a field matches any.
    struct NoteAddress
    {
        int32_t noteId = -1;
        int16_t portIndex = -1;
        int16_t channel = -1;
        int16_t key = -1;
    };

    // The events a host hands to process() or flush(), kept in time order as CLAP requires.
    class InputEventList
    {
    public:
        InputEventList();

        InputEventList (const InputEventList&) = delete;
        InputEventList& operator= (const InputEventList&) = delete;

        void addParamValue (uint32_t time, clap_id paramId, double value, uint16_t spaceId = CLAP_CORE_EVENT_SPACE_ID);
        // A modulation amount, in the parameter's own units, added to its value from this time on.
        void addParamMod (uint32_t time, clap_id paramId, double amount, NoteAddress target = {});
        void clear() { events.clear(); }
        uint32_t size() const { return static_cast<uint32_t> (events.size()); }

        const clap_input_events_t* clapEvents() const { return &list; }

    private:
        union StoredEvent
        {
            clap_event_header_t header;
            clap_event_param_value_t paramValue;
            clap_event_param_mod_t paramMod;
        };

        // After every event of the same time, so events at one time keep the order they were added in.
        void insert (const StoredEvent& event);

        static uint32_t sizeOf (const clap_input_events_t* clapList);
        static const clap_event_header_t* get (const clap_input_events_t* clapList, uint32_t index);

        std::vector<StoredEvent> events;
        clap_input_events_t list;
    };
} // namespace claphost
