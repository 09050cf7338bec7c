#pragma once

#include "PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The bipolar filter's magnitude response over a log-frequency / dB grid, with the
// cutoff marked and a status row. It draws from its own snapshot of five parameters
// and repaints only when one of them has changed.
class FilterDisplay : public juce::Component
{
public:
    explicit FilterDisplay (CorvaneProcessor& processor);
    ~FilterDisplay() override;

    // Editor tick: takes a new snapshot and repaints if any of the five values moved.
    // Says whether it repainted.
    bool refreshIfChanged();

    void paint (juce::Graphics& g) override;

private:
    float magnitudeDb (float frequency) const;

    CorvaneProcessor& processor;
    // -9 lies outside every range, so the first comparison always sees a change.
    float lastFilter = -9.0f;
    float lastResonance = -9.0f;
    float lastDelay = -9.0f;
    float lastDelayTime = -9.0f;
    float lastReverb = -9.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterDisplay)
};
