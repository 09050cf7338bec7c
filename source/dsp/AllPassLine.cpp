#include "AllPassLine.h"

#include "DenormalGuard.h"
#include "FourFloats.h"

#include <algorithm>

namespace
{
    // One sample per lane: stores the input plus half the delayed value, returns the delayed
    // value minus the input.
    template <typename Value> Value allPassStep (Value input, Value delayed, Value& stored) noexcept
    {
        stored = withoutDenormals (input + delayed * 0.5f);
        return delayed - input;
    }
} // namespace

void AllPassLine::setLength (int samples)
{
    line.assign (static_cast<size_t> (std::max (1, samples)), 0.0f);
    position = 0;
}

void AllPassLine::clear() noexcept { std::fill (line.begin(), line.end(), 0.0f); }

void AllPassLine::process (float* signal, int n) noexcept
{
    const auto beforeWrap = std::min (n, length() - position);
    processRun (signal, beforeWrap);
    position += beforeWrap;
    if (position == length())
        position = 0;

    const auto afterWrap = n - beforeWrap;
    processRun (signal + beforeWrap, afterWrap);
    position += afterWrap;
}

void AllPassLine::processRun (float* signal, int count) noexcept
{
    auto* stored = line.data() + position;
    int i = 0;
    for (; i + 4 <= count; i += 4)
    {
        FourFloats fed;
        storeFour (signal + i, allPassStep (loadFour (signal + i), loadFour (stored + i), fed));
        storeFour (stored + i, fed);
    }
    for (; i < count; ++i)
        signal[i] = allPassStep (signal[i], stored[i], stored[i]);
}
