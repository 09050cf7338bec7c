#pragma once

#include <clap/events.h>

#include <cstdint>
#include <vector>

// The input events of one host-script step: parameter values with any id, value, time and
// cookie, and the neighbours a plug-in must step over (gestures, modulation, a transport in
// the list, events of a foreign space, headers shorter than their type). Kept in time order,
// as CLAP requires of a host.
class ScriptEventList
{
public:
    ScriptEventList() : list{this, &ScriptEventList::sizeOf, &ScriptEventList::get} {}

    ScriptEventList (const ScriptEventList&) = delete;
    ScriptEventList& operator= (const ScriptEventList&) = delete;

    enum class Kind : uint8_t
    {
        value,
        modulation,
        gestureBegin,
        gestureEnd,
        transport,
        foreignSpace,
        shortHeader,
        count
    };

    void add (Kind kind, uint32_t time, clap_id paramId, double value, void* cookie)
    {
        StoredEvent event{};
        event.value.header = {sizeof (clap_event_param_value_t), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE,
                              0};
        event.value.param_id = paramId;
        event.value.cookie = cookie;
        event.value.note_id = -1;
        event.value.port_index = -1;
        event.value.channel = -1;
        event.value.key = -1;
        event.value.value = value;

        switch (kind)
        {
            case Kind::modulation:
                event.value.header.type = CLAP_EVENT_PARAM_MOD;
                event.value.header.size = sizeof (clap_event_param_mod_t);
                break;
            case Kind::gestureBegin:
            case Kind::gestureEnd:
                event.gesture.header.type =
                    kind == Kind::gestureBegin ? CLAP_EVENT_PARAM_GESTURE_BEGIN : CLAP_EVENT_PARAM_GESTURE_END;
                event.gesture.header.size = sizeof (clap_event_param_gesture_t);
                break;
            case Kind::transport:
                event.transport.header.type = CLAP_EVENT_TRANSPORT;
                event.transport.header.size = sizeof (clap_event_transport_t);
                event.transport.flags = CLAP_TRANSPORT_HAS_TEMPO;
                event.transport.tempo = value;
                break;
            case Kind::foreignSpace:
                event.value.header.space_id = static_cast<uint16_t> (paramId | 1u);
                break;
            case Kind::shortHeader:
                event.value.header.size = sizeof (clap_event_header_t);
                break;
            case Kind::value:
            case Kind::count:
                break;
        }

        auto later = events.begin();
        while (later != events.end() && later->header.time <= time)
            ++later;
        events.insert (later, event);
    }

    void clear() { events.clear(); }

    const clap_input_events_t* clapEvents() const { return &list; }

private:
    // Every event is stored at the size of the largest, so a header that claims less than its
    // type still sits in memory the plug-in may read.
    union StoredEvent
    {
        clap_event_header_t header;
        clap_event_param_value_t value;
        clap_event_param_mod_t modulation;
        clap_event_param_gesture_t gesture;
        clap_event_transport_t transport;
    };

    static uint32_t sizeOf (const clap_input_events_t* clapList)
    {
        return static_cast<uint32_t> (static_cast<const ScriptEventList*> (clapList->ctx)->events.size());
    }

    static const clap_event_header_t* get (const clap_input_events_t* clapList, uint32_t index)
    {
        const auto& self = *static_cast<const ScriptEventList*> (clapList->ctx);
        return index < self.events.size() ? &self.events[index].header : nullptr;
    }

    std::vector<StoredEvent> events;
    clap_input_events_t list;
};
