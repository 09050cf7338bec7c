#pragma once

#include <algorithm>
#include <cstdint>

namespace format_core
{
    // Renders one host call of `frames` frames so that each parameter event takes effect from its
    // own frame: the call is rendered up to the frame of the next event, the events timed there
    // are applied, and rendering goes on from there, each piece as the processor would render a
    // call of its own. Events timed at or after the call's end apply after it.
    //
    // TimedEvents: `uint32_t applyThrough (uint32_t frame)` applies every event at or before the
    // frame and returns the frame of the next one (any value >= frames when there is none), and
    // `void applyRest()`. RenderPiece: `bool (uint32_t first, uint32_t count)`, false when the
    // host's buffers can't be processed; the events are all applied then all the same, since a
    // host that sent both expects the parameters to follow even when the audio can't be processed.
    // Audio thread.
    template <typename TimedEvents, typename RenderPiece>
    bool renderSplitAtEvents (uint32_t frames, TimedEvents& events, RenderPiece&& renderPiece)
    {
        for (uint32_t first = 0; first < frames;)
        {
            const auto end = std::min (events.applyThrough (first), frames);
            if (!renderPiece (first, end - first))
            {
                events.applyRest();
                return false;
            }
            first = end;
        }
        events.applyRest();
        return true;
    }
} // namespace format_core
