#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Two segmented output columns on a -60 ... +6 dB scale with peak-hold marks and a
// readout. It keeps no time of its own: every rate is per push, one push per tick.
class LevelMeter : public juce::Component
{
public:
    LevelMeter();
    ~LevelMeter() override;

    // The linear peaks of each channel since the previous push; repaints the meter when
    // what it shows has changed, and says whether it did.
    bool push (float left, float right);

    float getLevelDb (int channel) const noexcept { return levelDb[channel]; }
    float getPeakDb (int channel) const noexcept { return peakDb[channel]; }

    void paint (juce::Graphics& g) override;

private:
    void applyBallistics (int channel, float peak);

    float levelDb[2] = {-60.0f, -60.0f};
    float peakDb[2] = {-60.0f, -60.0f};
    int holdTicks[2] = {0, 0};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelMeter)
};
