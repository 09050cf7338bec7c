#pragma once

#include "DenormalGuard.h"
#include "FourFloats.h"

#include <vector>

// A Schroeder all-pass with a gain of one half, one of the four in series behind a reverb
// channel's combs. Within a block no longer than the line every sample reads a value written
// before the block, so the samples of a block are independent of each other and run four at a
// time.
class AllPassLine
{
public:
    // Sizes the line (at least 1 sample) and clears it; allocates, so not on the audio thread.
    void setLength (int samples);
    void clear() noexcept;

    int length() const noexcept { return static_cast<int> (line.size()); }

    // Filters n samples in place, n at most length(). Inline: a host's short calls make many
    // short blocks, and most of them end before the line wraps.
    void process (float* signal, int n) noexcept
    {
        if (n < length() - position)
        {
            processRun (signal, n);
            position += n;
        }
        else
        {
            processAcrossWrap (signal, n);
        }
    }

private:
    void processAcrossWrap (float* signal, int n) noexcept;

    // One sample per lane: stores the input plus half the delayed value, returns the delayed
    // value minus the input.
    template <typename Value> static Value step (Value input, Value delayed, Value& stored) noexcept
    {
        stored = withoutDenormals (input + delayed * 0.5f);
        return delayed - input;
    }

    // count samples against the line from the current position on, where it has room for
    // them without a wrap.
    void processRun (float* signal, int count) noexcept
    {
        auto* stored = line.data() + position;
        int i = 0;
        for (; i + 4 <= count; i += 4)
        {
            FourFloats fed;
            storeFour (signal + i, step (loadFour (signal + i), loadFour (stored + i), fed));
            storeFour (stored + i, fed);
        }
        for (; i < count; ++i)
            signal[i] = step (signal[i], stored[i], stored[i]);
    }

    std::vector<float> line;
    int position = 0;
};
