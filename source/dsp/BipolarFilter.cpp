/*
 * Derives both sections' coefficients from the shared filter laws, duplicated into both stereo
 * slots; reset clears only the integrators.
 */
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
    const auto crossfade = FilterLaws::mix (position);
    // Only the exact centre, where mix is 0, disengages the filter.
    engaged = crossfade > 0.0f;

    const auto secondQuality = FilterLaws::secondSectionQuality (resonance);
    const auto cutoff = std::min (cutoffCeilingRatio * sampleRate, FilterLaws::cutoffHz (position));
    // Prewarped integrator gain; at 44100 Hz the ceiling is 19845 Hz, so the low-pass side's top
    // cutoffs are clipped there.
    const auto gain = std::tan (cutoff * pi / sampleRate);

    const auto firstDamping = FilterLaws::firstSectionDamping;
    // a1 = 1 / (g (g + k) + 1) and a2 = a1 g, with k the section's damping.
    const auto firstA1 = 1.0f / ((gain + firstDamping) * gain + 1.0f);
    firstSection = {both (firstDamping), both (firstA1), both (firstA1 * gain)};

    const auto secondDamping = 1.0f / secondQuality;
    const auto secondA1 = 1.0f / ((secondDamping + gain) * gain + 1.0f);
    secondSection = {both (secondDamping), both (secondA1), both (secondA1 * gain)};

    mix = both (crossfade);
    g = both (gain);
    compensation = both (FilterLaws::resonanceCompensation (secondQuality));
}

void BipolarFilter::reset() noexcept
{
    firstStates = {};
    secondStates = {};
}
