#pragma once

#include "gui/MainPanel.h"
#include "LookAndFeel.h"
#include "PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The plug-in's editor: one fixed 820 x 480 layout, scaled to the window (which the
// host may resize between 0.75 and 2 times at a fixed aspect ratio), and a 33 ms timer
// that feeds the meter, the filter display, the controls and the tempo badge.
class CorvaneEditor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    static constexpr int logicalWidth = 820;
    static constexpr int logicalHeight = 480;

    explicit CorvaneEditor (CorvaneProcessor& corvane);
    ~CorvaneEditor() override;

    MainPanel& getPanel() noexcept { return panel; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

private:
    CorvaneLookAndFeel laf;
    MainPanel panel;
    juce::TooltipWindow tooltipWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneEditor)
};
