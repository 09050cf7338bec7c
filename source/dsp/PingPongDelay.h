#pragma once

#include "OnePole.h"
#include "StereoFrame.h"

#include <vector>

// Stereo echo whose repeats alternate between the sides: the mono sum enters the
// left line, each line feeds the other, and every pass is band-limited so later
// echoes grow darker and thinner.
class PingPongDelay
{
public:
    // Allocates and clears the lines: the only place that allocates.
    void prepare (double sampleRate);

    // Clears the lines and loop filters; the write position stays where it is.
    void reset() noexcept;

    // The longest delay the lines can serve; valid after prepare().
    float maxDelaySamples() const noexcept { return static_cast<float> (length - 4); }

    // One sample: reads the taps delaySamples behind the write position (before
    // writing), then writes the input and the crossed feedback. amount (0...1)
    // scales what enters the loop and sets the feedback.
    StereoFrame process (StereoFrame in, float amount, float delaySamples) noexcept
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

        auto* const frames = lines.data();
        const auto taps = frames[index] + fraction * (frames[next] - frames[index]);
        const auto loop = loopLowPass.lowPass (loopHighPass.highPass (taps));

        frames[writeIndex] = StereoFrame{0.5f * (in[0] + in[1]) * amount + feedback * loop[1], feedback * loop[0]};
        if (++writeIndex == length)
            writeIndex = 0;

        return taps;
    }

private:
    // Both lines in one: frame i holds sample i of the left and of the right line,
    // so one load serves both taps.
    std::vector<StereoFrame> lines;
    int length = 0;
    int writeIndex = 0;
    // Applied to the taps, left and right, before they are fed back.
    StereoOnePole loopHighPass, loopLowPass;
};
