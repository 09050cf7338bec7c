#include "DemoPhrase.h"

#include <cmath>

namespace
{
    constexpr int noteCount = 8;
    // A minor pentatonic line, in semitones above A3 (220 Hz).
    constexpr int noteSteps[noteCount] = {0, 3, 7, 10, 12, 10, 7, 5};
} // namespace

// A band-limited-enough saw (its first eight harmonics) under a fast exponential decay, bright
// enough to show the filter and short enough to leave room for the echo.
float DemoPhrase::pluck (double frequency, double secondsSinceOnset)
{
    constexpr double twoPi = 6.283185307179586;
    double saw = 0.0;
    for (int harmonic = 1; harmonic <= 8; ++harmonic)
        saw += std::sin (twoPi * frequency * harmonic * secondsSinceOnset) / harmonic;
    const auto envelope = std::exp (-secondsSinceOnset * 9.0) * (1.0 - std::exp (-secondsSinceOnset * 2000.0));
    return static_cast<float> (0.28 * envelope * saw);
}

std::vector<std::vector<float>> DemoPhrase::render()
{
    const auto length = static_cast<size_t> (seconds * sampleRate);
    std::vector<std::vector<float>> channels (2, std::vector<float> (length, 0.0f));

    const auto noteLength = static_cast<size_t> (sampleRate * 30.0 / beatsPerMinute);
    for (int note = 0; note < noteCount; ++note)
    {
        const auto frequency = 220.0 * std::pow (2.0, noteSteps[note] / 12.0);
        const auto onset = static_cast<size_t> (note) * noteLength;
        const auto pan = note % 2 == 0 ? 0.35f : 0.65f;
        for (size_t i = 0; i < noteLength; ++i)
        {
            const auto sample = pluck (frequency, static_cast<double> (i) / sampleRate);
            channels[0][onset + i] += sample * std::sqrt (1.0f - pan);
            channels[1][onset + i] += sample * std::sqrt (pan);
        }
    }
    return channels;
}
