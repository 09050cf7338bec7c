#pragma once

#include "gui/PolledParameterAttachments.h"
#include "LookAndFeel.h"
#include "PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// One parameter's control: a caption, a rotary slider bound to the parameter, the
// value text in a pill below it, and a free strip at the bottom for the owner's use.
// A bipolar knob (the filter's) marks its ends "LP" and "HP".
class Knob : public juce::Component
{
public:
    Knob (juce::AudioProcessorValueTreeState& tree, const juce::String& paramId, const juce::String& label,
          bool bipolar);
    ~Knob() override;

    // The slider's diameter as a fraction of its room; lays the knob out again at once.
    void setKnobScale (float scale);
    // The bottom strip left free for the owner, in the knob's coordinates.
    juce::Rectangle<int> getAccessoryArea() const noexcept { return accessoryArea; }
    juce::Rectangle<int> getValueArea() const noexcept { return valueArea; }

    // Editor tick: moves the slider to its parameter's value if that has changed.
    void followParameter();

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::String label;

public:
    // Public so that the owner can give it a tooltip.
    juce::Slider slider;

private:
    // Empty when the tree has no parameter of the id: the slider then stays unbound.
    std::unique_ptr<PolledSliderAttachment> attachment;
    juce::Rectangle<int> valueArea;
    juce::Rectangle<int> accessoryArea;
    float knobScale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};

// Two segmented output columns on a -60 ... +6 dB scale with peak-hold marks and a
// readout. It keeps no time of its own: every rate is per push, one push per tick.
class LevelMeter : public juce::Component
{
public:
    LevelMeter();
    ~LevelMeter() override;

    // The linear peaks of each channel since the previous push; repaints the meter.
    void push (float left, float right);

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

// The bipolar filter's magnitude response over a log-frequency / dB grid, with the
// cutoff marked and a status row. It draws from its own snapshot of five parameters
// and repaints only when one of them has changed.
class FilterDisplay : public juce::Component
{
public:
    explicit FilterDisplay (CorvaneProcessor& processor);
    ~FilterDisplay() override;

    // Editor tick: takes a new snapshot and repaints if any of the five values moved.
    void refreshIfChanged();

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

// The editor's content, always laid out at the logical 820 x 480 and scaled by the
// editor. The editor drives its live children and its tempo badge, so they are public.
class MainPanel : public juce::Component
{
public:
    explicit MainPanel (CorvaneProcessor& processor);
    ~MainPanel() override;

    // Editor tick: the knobs and the delay-time box follow their parameters.
    void followParameters();

    void paint (juce::Graphics& g) override;
    void resized() override;

    CorvaneProcessor& processor;
    FilterDisplay display;
    LevelMeter meter;
    Knob filterKnob;
    Knob resonanceKnob;
    Knob delayKnob;
    Knob reverbKnob;
    Knob outputKnob;
    juce::ComboBox delayTimeBox;
    std::unique_ptr<PolledComboBoxAttachment> delayTimeAttachment;
    // The header strip, repainted on its own when the tempo moves.
    juce::Rectangle<int> headerArea;
    juce::Rectangle<int> panelArea;
    // The tempo the badge shows; written by the editor's timer.
    float shownBpm = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainPanel)
};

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
