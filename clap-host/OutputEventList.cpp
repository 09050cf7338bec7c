/*
 * Records each event a plug-in pushes as a flat RecordedEvent holding its type, space and time.
 * Only core parameter value events and gesture events also carry a parameter id, and only value
 * events carry a value. lastValueOf then searches that recording.
 */
#include "OutputEventList.h"

#include <algorithm>

namespace claphost
{
    OutputEventList::OutputEventList (std::size_t capacity) : list{this, &OutputEventList::tryPush}
    {
        // This reservation fixes the capacity that tryPush checks, so push_back never reallocates;
        // clear() keeps the capacity.
        recorded.reserve (capacity);
    }

    std::optional<double> OutputEventList::lastValueOf (clap_id paramId) const
    {
        // Searching from the back finds the most recent value. Gesture events carry the same id
        // but fail the type test.
        const auto last = std::find_if (recorded.rbegin(), recorded.rend(),
                                        [paramId] (const RecordedEvent& event)
                                        { return event.type == CLAP_EVENT_PARAM_VALUE && event.paramId == paramId; });
        if (last == recorded.rend())
            return std::nullopt;
        return last->value;
    }

    bool OutputEventList::tryPush (const clap_output_events_t* clapList, const clap_event_header_t* event)
    {
        auto& self = *static_cast<OutputEventList*> (clapList->ctx);
        // A null event is refused the same way as a full list: the plug-in only sees false, and
        // nothing is recorded.
        if (event == nullptr || self.recorded.size() == self.recorded.capacity())
            return false;

        RecordedEvent copy;
        copy.type = event->type;
        copy.spaceId = event->space_id;
        copy.time = event->time;

        if (event->space_id == CLAP_CORE_EVENT_SPACE_ID)
        {
            if (event->type == CLAP_EVENT_PARAM_VALUE)
            {
                const auto& paramValue = *reinterpret_cast<const clap_event_param_value_t*> (event);
                copy.paramId = paramValue.param_id;
                copy.value = paramValue.value;
            }
            else if (event->type == CLAP_EVENT_PARAM_GESTURE_BEGIN || event->type == CLAP_EVENT_PARAM_GESTURE_END)
            {
                copy.paramId = reinterpret_cast<const clap_event_param_gesture_t*> (event)->param_id;
            }
        }

        self.recorded.push_back (copy);
        return true;
    }
} // namespace claphost
