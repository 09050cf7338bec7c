#pragma once

#include "ParameterChange.h"

#include <atomic>
#include <cstddef>
#include <memory>

namespace clap_adapter
{
    // Carries parameter changes from whichever thread the processor reports them on to
    // the call that talks to the host (process or flush). Bounded and lock-free: the
    // cells are allocated once, and pushing or popping never allocates or blocks.
    // Each cell's sequence number tells producers and the consumer whose turn the cell
    // is (D. Vyukov's bounded queue), so several threads may push at once.
    class ParameterChangeQueue
    {
    public:
        // Rounded up to a power of two.
        explicit ParameterChangeQueue (size_t minimumCapacity);

        // False when full.
        bool push (const ParameterChange& change) noexcept;
        // False when empty.
        bool pop (ParameterChange& change) noexcept;

    private:
        struct Cell
        {
            std::atomic<size_t> sequence;
            ParameterChange change;
        };

        std::unique_ptr<Cell[]> cells;
        size_t mask;
        std::atomic<size_t> pushPosition{0};
        std::atomic<size_t> popPosition{0};
    };
} // namespace clap_adapter
