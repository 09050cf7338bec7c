#pragma once

#include <clap/events.h>

#include <cstdint>
#include <vector>

namespace claphost
{
    // Parameter events with every field as the caller sets it, kept in the order they are added:
    // cookies the plug-in never handed out, other event spaces, other event types of the same
    // layout, events out of time order. InputEventList writes only well-formed events in time
    // order, which is what a plug-in must be robust against in the first place.
    class RawParamEvents
    {
    public:
        RawParamEvents() : list{this, &RawParamEvents::sizeOf, &RawParamEvents::get} {}

        RawParamEvents (const RawParamEvents&) = delete;
        RawParamEvents& operator= (const RawParamEvents&) = delete;

        // Well-formed events for the whole instance, to start from.
        static clap_event_param_value_t valueEvent (uint32_t time, clap_id paramId, double value)
        {
            auto event = globalEvent<clap_event_param_value_t> (CLAP_EVENT_PARAM_VALUE, time, paramId);
            event.value = value;
            return event;
        }

        static clap_event_param_mod_t modEvent (uint32_t time, clap_id paramId, double amount)
        {
            auto event = globalEvent<clap_event_param_mod_t> (CLAP_EVENT_PARAM_MOD, time, paramId);
            event.amount = amount;
            return event;
        }

        void add (const clap_event_param_value_t& event)
        {
            events.emplace_back();
            events.back().value = event;
        }
        void add (const clap_event_param_mod_t& event)
        {
            events.emplace_back();
            events.back().mod = event;
        }
        void clear() { events.clear(); }
        void reserve (size_t count) { events.reserve (count); }
        uint32_t size() const { return static_cast<uint32_t> (events.size()); }

        const clap_input_events_t* clapEvents() const { return &list; }

    private:
        union StoredEvent
        {
            clap_event_header_t header;
            clap_event_param_value_t value;
            clap_event_param_mod_t mod;
        };

        // The value and the modulation event share every field but the last.
        template <typename Event> static Event globalEvent (uint16_t type, uint32_t time, clap_id paramId)
        {
            Event event{};
            event.header = {sizeof (Event), time, CLAP_CORE_EVENT_SPACE_ID, type, 0};
            event.param_id = paramId;
            event.note_id = -1;
            event.port_index = -1;
            event.channel = -1;
            event.key = -1;
            return event;
        }

        static uint32_t sizeOf (const clap_input_events_t* clapList)
        {
            return static_cast<const RawParamEvents*> (clapList->ctx)->size();
        }

        static const clap_event_header_t* get (const clap_input_events_t* clapList, uint32_t index)
        {
            const auto& self = *static_cast<const RawParamEvents*> (clapList->ctx);
            return index < self.events.size() ? &self.events[index].header : nullptr;
        }

        std::vector<StoredEvent> events;
        clap_input_events_t list;
    };
} // namespace claphost
