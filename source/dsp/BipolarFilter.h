#pragma once

#include "StereoFrame.h"

// Four-pole filter that sweeps from low-pass (negative position) through an open
// centre to high-pass (positive position): two cascaded trapezoidal state-variable
// sections, the first with Butterworth damping, the second carrying the resonance.
// Near the centre the output crossfades from the dry input to the filtered signal.
class BipolarFilter
{
public:
    // Recomputes the coefficients; cheap enough per chunk and while a control ramps.
    void updateCoefficients (float position, float resonance, float sampleRate) noexcept;

    // Filters one frame: the left and the right channel slot (in mono both slots
    // carry the same signal).
    StereoFrame process (StereoFrame x) noexcept
    {
        const auto y = runSection (secondSection, secondStates, runSection (firstSection, firstStates, x));
        // At the exact centre the sections keep running so their states follow the
        // signal, but the output is the input bit for bit.
        return engaged ? x + mix * (compensation * y - x) : x;
    }

    // True when the current coefficients let any filtered signal through.
    bool isEngaged() const noexcept { return engaged; }

    void reset() noexcept;

private:
    struct Section
    {
        StereoFrame damping{}, a1{}, a2{};
    };

    // A section's first and second integrator, for both slots.
    struct Integrators
    {
        StereoFrame s1{}, s2{};
    };

    StereoFrame runSection (const Section& section, Integrators& state, StereoFrame input) const noexcept
    {
        const auto band = section.a1 * state.s1 + section.a2 * (input - state.s2);
        const auto low = state.s2 + g * band;
        state.s1 = 2.0f * band - state.s1;
        state.s2 = 2.0f * low - state.s2;
        return highPass ? input - section.damping * band - low : low;
    }

    Integrators firstStates, secondStates;

    Section firstSection, secondSection;
    bool highPass = false;
    bool engaged = false;
    StereoFrame mix{}, g{}, compensation = both (1.0f);
};
