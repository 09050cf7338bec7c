/*
 * Builds CLAP parameter value and modulation events and keeps them in a vector sorted by time. The
 * plug-in reads that vector through a clap_input_events_t whose ctx points back at this object,
 * using only the static sizeOf and get callbacks.
 */
#include "InputEventList.h"

#include <algorithm>

namespace claphost
{
    // ctx holds this object's address, so the object must not move while a plug-in holds the list;
    // copying is deleted for that reason.
    InputEventList::InputEventList() : list{this, &InputEventList::sizeOf, &InputEventList::get} {}

    void InputEventList::addParamValue (uint32_t time, clap_id paramId, double value, uint16_t spaceId)
    {
        StoredEvent event{};
        // The header's size is that of the concrete event rather than the union, so the plug-in
        // reads a correctly sized event.
        event.paramValue.header = {sizeof (clap_event_param_value_t), time, spaceId, CLAP_EVENT_PARAM_VALUE, 0};
        event.paramValue.param_id = paramId;
        event.paramValue.cookie = nullptr;
        // Setting note, port, channel and key to -1 makes the value apply to every voice.
        event.paramValue.note_id = -1;
        event.paramValue.port_index = -1;
        event.paramValue.channel = -1;
        event.paramValue.key = -1;
        event.paramValue.value = value;
        insert (event);
    }

    void InputEventList::addParamMod (uint32_t time, clap_id paramId, double amount, NoteAddress target)
    {
        StoredEvent event{};
        event.paramMod.header = {sizeof (clap_event_param_mod_t), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_MOD,
                                 0};
        event.paramMod.param_id = paramId;
        event.paramMod.cookie = nullptr;
        event.paramMod.note_id = target.noteId;
        event.paramMod.port_index = target.portIndex;
        event.paramMod.channel = target.channel;
        event.paramMod.key = target.key;
        event.paramMod.amount = amount;
        insert (event);
    }

    void InputEventList::insert (const StoredEvent& event)
    {
        // Inserts after every event with the same time, so same-time events keep the order they
        // were added in. For example, with stored times 0, 5, 5, 9, a new event at 5 lands after
        // both 5s and before the 9.
        const auto later =
            std::upper_bound (events.begin(), events.end(), event.header.time,
                              [] (uint32_t time, const StoredEvent& stored) { return time < stored.header.time; });
        events.insert (later, event);
    }

    uint32_t InputEventList::sizeOf (const clap_input_events_t* clapList)
    {
        return static_cast<const InputEventList*> (clapList->ctx)->size();
    }

    const clap_event_header_t* InputEventList::get (const clap_input_events_t* clapList, uint32_t index)
    {
        const auto& self = *static_cast<const InputEventList*> (clapList->ctx);
        // An index past the end yields null instead of reading beyond the vector.
        return index < self.events.size() ? &self.events[index].header : nullptr;
    }
} // namespace claphost
