#pragma once

#include "ParameterPointApplier.h"

#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace vst3_adapter
{
    // The host's parameter points of one process call, every queue walked at once in time order,
    // so that each point takes effect from its own sample offset (the call is rendered in pieces
    // between them: format_core::renderSplitAtEvents). Points of one offset apply queue by queue
    // in the host's order; a point beyond the call applies after it.
    //
    // The queues are the host's and are not trusted: a negative offset counts as 0, a point
    // earlier than one already applied (out of order) applies at the earliest frame still to
    // come, a point the host can't give or whose value is not a number is skipped, and a host's
    // counts are capped (queues beyond the prepared capacity and points beyond maxPointsPerQueue
    // are ignored), so a lying count costs bounded time.
    // Audio thread, except prepare().
    class ParameterPointTimeline
    {
    public:
        static constexpr uint32_t noMorePoints = std::numeric_limits<uint32_t>::max();
        static constexpr int32_t maxPointsPerQueue = 1 << 16;

        // At activation: how many queues one call may bring. Allocates.
        void prepare (size_t maxQueues);

        // Starts a call's walk; null changes bring no points.
        void begin (Steinberg::Vst::IParameterChanges* changes, ParameterPointApplier& applier) noexcept;

        // Applies every point at or before the frame and returns the frame of the next one, or
        // noMorePoints.
        uint32_t applyThrough (uint32_t frame) noexcept;
        // Applies every point left.
        void applyRest() noexcept;

    private:
        struct Cursor
        {
            Steinberg::Vst::IParamValueQueue* queue = nullptr;
            Steinberg::Vst::ParamID id = 0;
            int32_t count = 0;
            int32_t index = 0;
            uint32_t frame = noMorePoints;
            double value = 0.0;
        };

        // Loads the cursor's next usable point, or marks it spent.
        void advance (Cursor& cursor) noexcept;
        Cursor* earliest() noexcept;

        std::vector<Cursor> cursors;
        size_t activeCursors = 0;
        uint32_t earliestFrameToCome = 0;
        ParameterPointApplier* target = nullptr;
    };
} // namespace vst3_adapter
