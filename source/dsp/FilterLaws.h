#pragma once

#include <cmath>

// The bipolar filter's control laws, shared by the audio engine, the parameter
// text and the response display. "position" is the filter control, -1 ... +1:
// negative selects the low-pass side, positive the high-pass side.
namespace FilterLaws
{
    // Butterworth damping of the fixed first section (1 / 0.5412).
    constexpr float firstSectionDamping = 1.8477458f;
    constexpr float firstSectionQuality = 0.5412f;
    constexpr float butterworthQuality = 1.3066f;
    // Half the width of the dry/filtered crossfade around the centre.
    constexpr float crossfadeWidth = 0.05f;

    inline bool isHighPass (float position) noexcept { return position > 0.0f; }

    inline float cutoffHz (float position) noexcept
    {
        const auto distance = std::abs (position);
        return isHighPass (position) ? 20.0f * std::pow (500.0f, distance) : 20000.0f * std::pow (0.005f, distance);
    }

    inline float mix (float position) noexcept { return std::fmin (std::abs (position) / crossfadeWidth, 1.0f); }

    inline float secondSectionQuality (float resonance) noexcept
    {
        return butterworthQuality * std::exp2 (3.0f * resonance);
    }

    // Keeps the resonant peak from towering over the pass band.
    inline float resonanceCompensation (float secondQuality) noexcept
    {
        return std::pow (secondQuality / butterworthQuality, -0.35f);
    }
} // namespace FilterLaws
