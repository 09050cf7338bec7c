/*
 * Merges a call's parameter queues into one time-ordered walk. begin loads a cursor for each queue
 * that has a usable point. applyThrough repeatedly takes the cursor with the lowest frame, applies
 * its point through the applier and advances it, and stops at the first point past the frame asked
 * for. prepare must size the cursors before any begin, since begin fills only as many as were
 * prepared.
 */
#include "ParameterPointTimeline.h"

#include <algorithm>
#include <cmath>

namespace vst3_adapter
{
    void ParameterPointTimeline::prepare (size_t maxQueues) { cursors.assign (maxQueues, Cursor{}); }

    void ParameterPointTimeline::begin (Steinberg::Vst::IParameterChanges* changes,
                                        ParameterPointApplier& applier) noexcept
    {
        target = &applier;
        // Both restart with each call; cursors beyond the new count, left from an earlier call,
        // are never looked at.
        activeCursors = 0;
        earliestFrameToCome = 0;
        if (changes == nullptr)
            return;

        const auto queues = std::max<Steinberg::int32> (0, changes->getParameterCount());
        for (Steinberg::int32 i = 0; i < queues && activeCursors < cursors.size(); ++i)
        {
            auto* queue = changes->getParameterData (i);
            if (queue == nullptr)
                continue;
            auto& cursor = cursors[activeCursors];
            cursor = Cursor{queue,
                            queue->getParameterId(),
                            std::clamp (queue->getPointCount(), 0, maxPointsPerQueue),
                            0,
                            noMorePoints,
                            0.0};
            advance (cursor);
            // A queue with no usable point takes no slot: the next queue's cursor overwrites it.
            if (cursor.frame != noMorePoints)
                ++activeCursors;
        }
    }

    void ParameterPointTimeline::advance (Cursor& cursor) noexcept
    {
        cursor.frame = noMorePoints;
        while (cursor.index < cursor.count)
        {
            Steinberg::int32 offset = 0;
            Steinberg::Vst::ParamValue value = 0.0;
            const auto result = cursor.queue->getPoint (cursor.index++, offset, value);
            if (result != Steinberg::kResultOk || !std::isfinite (value))
                continue;
            // noMorePoints itself stays the mark of a spent cursor.
            const auto frame = std::min (static_cast<uint32_t> (std::max (0, offset)), noMorePoints - 1);
            // A point earlier than frames already applied moves up. With earliestFrameToCome at
            // 64, an offset of 10 applies at 64.
            cursor.frame = std::max (frame, earliestFrameToCome);
            cursor.value = value;
            return;
        }
    }

    ParameterPointTimeline::Cursor* ParameterPointTimeline::earliest() noexcept
    {
        Cursor* found = nullptr;
        for (size_t i = 0; i < activeCursors; ++i)
            if (cursors[i].frame != noMorePoints && (found == nullptr || cursors[i].frame < found->frame))
                found = &cursors[i];
        return found;
    }

    uint32_t ParameterPointTimeline::applyThrough (uint32_t frame) noexcept
    {
        // Remembered so that points advanced later are never placed before this frame.
        earliestFrameToCome = std::max (earliestFrameToCome, frame);
        for (auto* next = earliest(); next != nullptr; next = earliest())
        {
            // Ties go to the lowest cursor index, since earliest only replaces on a strictly lower
            // frame; this keeps the host's queue order.
            if (next->frame > frame)
                return next->frame;
            target->apply (next->id, next->value);
            advance (*next);
        }
        return noMorePoints;
    }

    void ParameterPointTimeline::applyRest() noexcept { applyThrough (noMorePoints - 1); }
} // namespace vst3_adapter
