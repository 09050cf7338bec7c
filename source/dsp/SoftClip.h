#pragma once

#include <cmath>

// Transparent up to the knee, then a tanh shoulder that approaches full scale.
// Continuous with slope 1 at the knee.
inline float softClip (float x) noexcept
{
    constexpr float knee = 0.7f;
    constexpr float kneeWidth = 0.3f;

    const auto magnitude = std::abs (x);
    if (magnitude <= knee)
        return x;
    return std::copysign (knee + kneeWidth * std::tanh ((magnitude - knee) / kneeWidth), x);
}
