#pragma once

#include "gui/PolledParameterAttachments.h"

#include <juce_audio_processors/juce_audio_processors.h>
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
