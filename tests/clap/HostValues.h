#pragma once

#include <cmath>

// The host sees the float parameters normalised to 0 … 1 and "delayTime" as its index 0 … 3.
// These turn the plug-in's own units into what the host sends and reads.
namespace HostValue
{
    // The bipolar filter position −1 … +1.
    constexpr double filter (double position) { return (position + 1.0) / 2.0; }

    // The output level in dB on its −24 … +6 dB range with skew 1.6.
    inline double output (double decibels) { return std::pow ((decibels + 24.0) / 30.0, 1.6); }

    // The linear gain of a level in dB.
    inline double gain (double decibels) { return std::pow (10.0, decibels / 20.0); }

    enum DelayDivision
    {
        quarter = 0,
        dottedEighth = 1,
        eighth = 2,
        sixteenth = 3
    };
} // namespace HostValue
