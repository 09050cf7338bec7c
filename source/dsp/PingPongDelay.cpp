/*
 * Sizes the stereo line for four seconds plus spare frames at the given rate, sets the loop's
 * band-limiting one-poles, and clears the line and filter states.
 */
#include "PingPongDelay.h"

#include <algorithm>

void PingPongDelay::prepare (double sampleRateHz)
{
    // 2 pi x 250 Hz and 2 pi x 5500 Hz as single-precision constants.
    constexpr float twoPiLoopHighPassHz = 1570.7964f;
    constexpr float twoPiLoopLowPassHz = 34557.52f;
    constexpr float maxSeconds = 4.0f;
    constexpr int spareSamples = 4;

    const auto sampleRate = static_cast<float> (sampleRateHz);
    // At 48000 Hz: 192000 + 4 = 192004 frames.
    length = static_cast<int> (sampleRate * maxSeconds) + spareSamples;
    lines.assign (static_cast<size_t> (length), StereoFrame{});
    writeIndex = 0;

    loopHighPass.setCutoff (twoPiLoopHighPassHz, sampleRate);
    loopLowPass.setCutoff (twoPiLoopLowPassHz, sampleRate);

    // reset also clears the filter states, which assign does not.
    reset();
}

void PingPongDelay::reset() noexcept
{
    std::fill (lines.begin(), lines.end(), StereoFrame{});
    loopHighPass.reset();
    loopLowPass.reset();
}
