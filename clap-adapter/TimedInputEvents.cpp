/*
 * Keeps one event looked ahead. findNext reads entries through the bridge until it finds one the
 * bridge acts on. Both apply methods hand that event over and look ahead again, until the list
 * runs out.
 */
#include "TimedInputEvents.h"

namespace clap_adapter
{
    TimedInputEvents::TimedInputEvents (const clap_input_events_t* events, ParameterEventBridge& bridgeToApplyThrough)
        : list (events),
          count (events != nullptr && events->size != nullptr && events->get != nullptr ? events->size (events) : 0),
          bridge (bridgeToApplyThrough)
    {
        findNext();
    }

    uint32_t TimedInputEvents::applyThrough (uint32_t frame)
    {
        while (next.has_value() && next->time <= frame)
        {
            bridge.apply (*next);
            findNext();
        }
        return next.has_value() ? next->time : noMoreEvents;
    }

    void TimedInputEvents::applyRest()
    {
        while (next.has_value())
        {
            bridge.apply (*next);
            findNext();
        }
    }

    void TimedInputEvents::findNext()
    {
        while (index < count)
        {
            next = bridge.read (list->get (list, index++));
            if (next.has_value())
                return;
        }
        next.reset();
    }
} // namespace clap_adapter
