#pragma once

#include <clap/events.h>

#include <vector>

// Parameter events with every field as the caller sets it: cookies the plug-in never handed out,
// other event spaces, other event types of the same layout. claphost::InputEventList writes only
// well-formed events, which is what the plug-in must be robust against in the first place.
class RawParamEvents
{
public:
    // A well-formed modulation event for the whole instance, to start from.
    static clap_event_param_mod_t modEvent (uint32_t time, clap_id paramId, double amount)
    {
        clap_event_param_mod_t event{};
        event.header = {sizeof (clap_event_param_mod_t), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_MOD, 0};
        event.param_id = paramId;
        event.note_id = -1;
        event.port_index = -1;
        event.channel = -1;
        event.key = -1;
        event.amount = amount;
        return event;
    }

    RawParamEvents() : list{this, &RawParamEvents::sizeOf, &RawParamEvents::get} {}

    RawParamEvents (const RawParamEvents&) = delete;
    RawParamEvents& operator= (const RawParamEvents&) = delete;

    // A well-formed value event to start from.
    static clap_event_param_value_t valueEvent (uint32_t time, clap_id paramId, double value)
    {
        clap_event_param_value_t event{};
        event.header = {sizeof (clap_event_param_value_t), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
        event.param_id = paramId;
        event.note_id = -1;
        event.port_index = -1;
        event.channel = -1;
        event.key = -1;
        event.value = value;
        return event;
    }

    // Events must be added in time order, as CLAP requires of a host.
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
    static uint32_t sizeOf (const clap_input_events_t* clapList)
    {
        return static_cast<const RawParamEvents*> (clapList->ctx)->size();
    }

    static const clap_event_header_t* get (const clap_input_events_t* clapList, uint32_t index)
    {
        const auto& self = *static_cast<const RawParamEvents*> (clapList->ctx);
        return index < self.events.size() ? &self.events[index].header : nullptr;
    }

    union StoredEvent
    {
        clap_event_header_t header;
        clap_event_param_value_t value;
        clap_event_param_mod_t mod;
    };

    std::vector<StoredEvent> events;
    clap_input_events_t list;
};
