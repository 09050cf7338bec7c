#pragma once

#include "OnePole.h"

#include <vector>

// Stereo echo whose repeats alternate between the sides: the mono sum enters the
// left line, each line feeds the other, and every pass is band-limited so later
// echoes grow darker and thinner.
class PingPongDelay
{
public:
    struct Taps
    {
        float left = 0.0f, right = 0.0f;
    };

    // Allocates and clears the lines: the only place that allocates.
    void prepare (double sampleRate);

    // Clears the lines and loop filters; the write position stays where it is.
    void reset() noexcept;

    // The longest delay the lines can serve; valid after prepare().
    float maxDelaySamples() const noexcept { return static_cast<float> (length - 4); }

    // One sample: reads the taps delaySamples behind the write position (before
    // writing), then writes the input and the crossed feedback. amount (0...1)
    // scales what enters the loop and sets the feedback.
    Taps process (float inLeft, float inRight, float amount, float delaySamples) noexcept;

private:
    std::vector<float> lineLeft, lineRight;
    int length = 0;
    int writeIndex = 0;
    float sampleRate = 44100.0f;
    OnePole loopHighPass[2], loopLowPass[2];
};
