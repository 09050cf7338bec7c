#pragma once

#include <cmath>

// One-pole smoother: the delay loop's band limits and the reverb send's high-pass.
// The cutoff is passed as 2*pi*fc, precomputed by the caller as a float constant,
// so every user gets bit-identical coefficients.
struct OnePole
{
    float state = 0.0f;
    float coefficient = 0.0f;

    void setCutoff (float twoPiTimesCutoffHz, float sampleRate) noexcept
    {
        coefficient = 1.0f - std::exp (-twoPiTimesCutoffHz / sampleRate);
    }

    float lowPass (float x) noexcept
    {
        state += coefficient * (x - state);
        return state;
    }

    float highPass (float x) noexcept { return x - lowPass (x); }

    void reset() noexcept { state = 0.0f; }
};
