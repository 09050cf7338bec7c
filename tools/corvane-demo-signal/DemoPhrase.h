#pragma once

#include <vector>

// The phrase the install's demo renders and the factory presets are levelled on: eight plucked
// eighth notes at 110 BPM, alternately a little left and right of centre, then 1.8 s of silence
// so that the echo and the room are heard on their own. Free of JUCE so that tests of any
// library can play it.
class DemoPhrase
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr double seconds = 4.0;
    static constexpr double beatsPerMinute = 110.0;

    // Two channels of seconds * sampleRate samples.
    static std::vector<std::vector<float>> render();

private:
    static float pluck (double frequency, double secondsSinceOnset);
};
