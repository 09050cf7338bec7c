/*
 * Sizes and clears the line, and splits a call that reaches the line's end into a run up to the
 * wrap and a run from the start.
 */
#include "AllPassLine.h"

#include <algorithm>

void AllPassLine::setLength (int samples)
{
    line.assign (static_cast<size_t> (std::max (1, samples)), 0.0f);
    position = 0;
}

void AllPassLine::clear() noexcept { std::fill (line.begin(), line.end(), 0.0f); }

void AllPassLine::processAcrossWrap (float* signal, int n) noexcept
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
