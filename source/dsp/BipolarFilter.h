#pragma once

// Four-pole filter that sweeps from low-pass (negative position) through an open
// centre to high-pass (positive position): two cascaded trapezoidal state-variable
// sections, the first with Butterworth damping, the second carrying the resonance.
// Near the centre the output crossfades from the dry input to the filtered signal.
class BipolarFilter
{
public:
    // Recomputes the coefficients; cheap enough per chunk and while a control ramps.
    void updateCoefficients (float position, float resonance, float sampleRate) noexcept;

    // Filters one stereo frame in place (in mono both slots carry the same signal).
    void process (float& left, float& right) noexcept
    {
        left = processSlot (0, left);
        right = processSlot (1, right);
    }

    // True when the current coefficients let any filtered signal through.
    bool isEngaged() const noexcept { return mix > 0.0f; }

    void reset() noexcept;

private:
    struct Section
    {
        float damping = 0.0f, a1 = 0.0f, a2 = 0.0f;
    };

    struct Integrators
    {
        float s1 = 0.0f, s2 = 0.0f;
    };

    float runSection (const Section& section, Integrators& state, float input) const noexcept
    {
        const auto band = section.a1 * state.s1 + section.a2 * (input - state.s2);
        const auto low = state.s2 + g * band;
        state.s1 = 2.0f * band - state.s1;
        state.s2 = 2.0f * low - state.s2;
        return highPass ? input - section.damping * band - low : low;
    }

    float processSlot (int slot, float x) noexcept
    {
        const auto y = runSection (sections[1], states[1][slot], runSection (sections[0], states[0][slot], x));
        // At the exact centre the sections keep running so their states follow the
        // signal, but the output is the input bit for bit.
        return mix > 0.0f ? x + mix * (compensation * y - x) : x;
    }

    // [section][slot]
    Integrators states[2][2];

    Section sections[2];
    bool highPass = false;
    float mix = 0.0f;
    float g = 0.0f;
    float compensation = 1.0f;
};
