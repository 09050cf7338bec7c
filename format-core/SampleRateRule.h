#pragma once

#include <cmath>

namespace format_core
{
    // JUCE's own DSP sizes its buffers from the rate (its reverb reads outside them below about
    // 200 Hz, and its sizes overflow an int above 1.3 MHz): rates outside what audio hardware
    // offers are refused rather than passed on, in every format.
    inline bool isUsableSampleRate (double sampleRate) noexcept
    {
        constexpr double lowestSampleRate = 1000.0, highestSampleRate = 1.0e6;
        return std::isfinite (sampleRate) && sampleRate >= lowestSampleRate && sampleRate <= highestSampleRate;
    }
} // namespace format_core
