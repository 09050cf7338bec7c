/*
 * A bounded ring in which a position maps to a cell through mask. Each cell's sequence equals the
 * position when the cell is free for the push at that position. It becomes position+1 once filled,
 * and position+capacity once popped, which frees the cell for the push one lap later. Pushers and
 * poppers claim a position by compare-exchange on their own counter, then copy the change and
 * publish it with a release store to the cell's sequence.
 */
#include "ParameterChangeQueue.h"

namespace clap_adapter
{
    namespace
    {
        size_t powerOfTwoAtLeast (size_t value)
        {
            // Starting at 2, a request of 0 or 1 still gives 2 cells; 1024 stays 1024 and 1500
            // becomes 2048.
            size_t result = 2;
            while (result < value)
                result <<= 1;
            return result;
        }

        // Positions wrap around; their signed distance still orders them.
        std::ptrdiff_t distance (size_t from, size_t to) noexcept { return static_cast<std::ptrdiff_t> (to - from); }
    } // namespace

    ParameterChangeQueue::ParameterChangeQueue (size_t minimumCapacity)
    {
        const auto capacity = powerOfTwoAtLeast (minimumCapacity);
        cells = std::make_unique<Cell[]> (capacity);
        mask = capacity - 1;
        // Cell i starts free for the push at position i.
        for (size_t i = 0; i < capacity; ++i)
            cells[i].sequence.store (i, std::memory_order_relaxed);
    }

    bool ParameterChangeQueue::push (const ParameterChange& change) noexcept
    {
        auto position = pushPosition.load (std::memory_order_relaxed);
        for (;;)
        {
            auto& cell = cells[position & mask];
            // 0: free for this position. Negative: the cell still holds an unpopped change from
            // one lap earlier, so the queue is full. Positive: another producer already took this
            // position.
            const auto turn = distance (position, cell.sequence.load (std::memory_order_acquire));
            if (turn == 0)
            {
                // On failure the weak compare-exchange loads the current counter into position, so
                // the loop retries from there.
                if (pushPosition.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
                {
                    cell.change = change;
                    cell.sequence.store (position + 1, std::memory_order_release);
                    return true;
                }
            }
            else if (turn < 0)
            {
                return false;
            }
            else
            {
                position = pushPosition.load (std::memory_order_relaxed);
            }
        }
    }

    bool ParameterChangeQueue::pop (ParameterChange& change) noexcept
    {
        auto position = popPosition.load (std::memory_order_relaxed);
        for (;;)
        {
            auto& cell = cells[position & mask];
            // The pop expects position+1, meaning the push at this position has finished. Anything
            // less means nothing has been pushed there yet.
            const auto turn = distance (position + 1, cell.sequence.load (std::memory_order_acquire));
            if (turn == 0)
            {
                if (popPosition.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
                {
                    change = cell.change;
                    // With capacity 4, cell 1 popped at position 1 gets sequence 5, the next push
                    // position that maps to it.
                    cell.sequence.store (position + mask + 1, std::memory_order_release);
                    return true;
                }
            }
            else if (turn < 0)
            {
                return false;
            }
            else
            {
                position = popPosition.load (std::memory_order_relaxed);
            }
        }
    }
} // namespace clap_adapter
