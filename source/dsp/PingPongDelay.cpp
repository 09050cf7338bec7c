#include "PingPongDelay.h"

#include <algorithm>
#include <cmath>

void PingPongDelay::prepare (double newSampleRate)
{
    // 2 pi x 250 Hz and 2 pi x 5500 Hz as single-precision constants.
    constexpr float twoPiLoopHighPassHz = 1570.7964f;
    constexpr float twoPiLoopLowPassHz = 34557.52f;
    constexpr float maxSeconds = 4.0f;
    constexpr int spareSamples = 4;

    sampleRate = static_cast<float> (newSampleRate);
    length = static_cast<int> (sampleRate * maxSeconds) + spareSamples;
    lineLeft.assign (static_cast<size_t> (length), 0.0f);
    lineRight.assign (static_cast<size_t> (length), 0.0f);
    writeIndex = 0;

    for (auto& filter : loopHighPass)
        filter.setCutoff (twoPiLoopHighPassHz, sampleRate);
    for (auto& filter : loopLowPass)
        filter.setCutoff (twoPiLoopLowPassHz, sampleRate);

    reset();
}

void PingPongDelay::reset() noexcept
{
    std::fill (lineLeft.begin(), lineLeft.end(), 0.0f);
    std::fill (lineRight.begin(), lineRight.end(), 0.0f);
    for (auto& filter : loopHighPass)
        filter.reset();
    for (auto& filter : loopLowPass)
        filter.reset();
}

PingPongDelay::Taps PingPongDelay::process (float inLeft, float inRight, float amount, float delaySamples) noexcept
{
    const auto feedback = 0.25f + 0.5f * amount;

    auto position = static_cast<float> (writeIndex) - delaySamples;
    while (position < 0.0f)
        position += static_cast<float> (length);

    // A position a hair below 0 can round up to exactly `length` once wrapped:
    // wrapping the index as well keeps the read inside the lines.
    auto index = static_cast<int> (position);
    const auto fraction = position - static_cast<float> (index);
    if (index >= length)
        index -= length;
    const auto next = index + 1 < length ? index + 1 : 0;

    const Taps taps { lineLeft[(size_t) index] + fraction * (lineLeft[(size_t) next] - lineLeft[(size_t) index]),
                      lineRight[(size_t) index] + fraction * (lineRight[(size_t) next] - lineRight[(size_t) index]) };

    const auto loopLeft = loopLowPass[0].lowPass (loopHighPass[0].highPass (taps.left));
    const auto loopRight = loopLowPass[1].lowPass (loopHighPass[1].highPass (taps.right));

    lineLeft[(size_t) writeIndex] = 0.5f * (inLeft + inRight) * amount + feedback * loopRight;
    lineRight[(size_t) writeIndex] = feedback * loopLeft;

    if (++writeIndex == length)
        writeIndex = 0;

    return taps;
}
