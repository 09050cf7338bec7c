#include "BipolarFilter.h"

#include "FilterLaws.h"

#include <algorithm>
#include <cmath>

void BipolarFilter::updateCoefficients (float position, float resonance, float sampleRate) noexcept
{
    constexpr float pi = 3.1415927f;
    // Keeps tan() well below its pole at any sample rate.
    constexpr float cutoffCeilingRatio = 0.45f;

    highPass = FilterLaws::isHighPass (position);
    mix = FilterLaws::mix (position);

    const auto secondQuality = FilterLaws::secondSectionQuality (resonance);
    const auto cutoff = std::min (cutoffCeilingRatio * sampleRate, FilterLaws::cutoffHz (position));
    g = std::tan (cutoff * pi / sampleRate);

    auto& first = sections[0];
    first.damping = FilterLaws::firstSectionDamping;
    first.a1 = 1.0f / ((g + first.damping) * g + 1.0f);
    first.a2 = first.a1 * g;

    auto& second = sections[1];
    second.damping = 1.0f / secondQuality;
    second.a1 = 1.0f / ((second.damping + g) * g + 1.0f);
    second.a2 = second.a1 * g;

    compensation = FilterLaws::resonanceCompensation (secondQuality);
}

void BipolarFilter::reset() noexcept
{
    for (auto& section : states)
        for (auto& slot : section)
            slot = {};
}
