#pragma once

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

    // Filters n samples in place, n at most length().
    void process (float* signal, int n) noexcept;

private:
    // count samples against the line from the current position on, where it has room for
    // them without a wrap.
    void processRun (float* signal, int count) noexcept;

    std::vector<float> line;
    int position = 0;
};
