#pragma once

#include "StereoFrame.h"

#include <cmath>
#include <type_traits>

// One-pole smoother: the delay loop's band limits and the reverb send's high-pass.
// The cutoff is passed as 2*pi*fc, precomputed by the caller as a float constant,
// so every user gets bit-identical coefficients. Value is a float, or a
// StereoFrame for a left and a right filter sharing the coefficient.
template <typename Value> struct BasicOnePole
{
    Value state{};
    Value coefficient{};

    void setCutoff (float twoPiTimesCutoffHz, float sampleRate) noexcept
    {
        const auto value = 1.0f - std::exp (-twoPiTimesCutoffHz / sampleRate);
        if constexpr (std::is_same_v<Value, float>)
            coefficient = value;
        else
            coefficient = both (value);
    }

    Value lowPass (Value x) noexcept
    {
        state += coefficient * (x - state);
        return state;
    }

    Value highPass (Value x) noexcept { return x - lowPass (x); }

    void reset() noexcept { state = Value{}; }
};

using OnePole = BasicOnePole<float>;
using StereoOnePole = BasicOnePole<StereoFrame>;
