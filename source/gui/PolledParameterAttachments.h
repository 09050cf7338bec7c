#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Bind an editor control to a parameter without listening to the parameter.
//
// JUCE's own attachments register as parameter listeners. A host that automates a
// parameter on its audio thread then runs the attachment's callback there, which posts
// a message to the message thread: a lock, an allocation and possibly a write() to wake
// the event loop, all on the audio thread, for as long as the editor is open. These
// attachments instead read the parameter's atomic value on each editor tick
// (followParameter) and move the control when it differs, so an open editor adds
// nothing to the audio thread and a control still follows automation within one tick.
// Changes made with the control reach the parameter at once, inside a gesture, and a gesture
// a drag began ends with the attachment when the editor closes mid-drag.

class PolledSliderAttachment : private juce::Slider::Listener
{
public:
    // Gives the slider the parameter's range and value texts and its current value.
    PolledSliderAttachment (juce::RangedAudioParameter& parameter, juce::Slider& slider);
    ~PolledSliderAttachment() override;

    PolledSliderAttachment (const PolledSliderAttachment&) = delete;
    PolledSliderAttachment& operator= (const PolledSliderAttachment&) = delete;

    // Message thread: moves the slider if the parameter moved since the last look.
    void followParameter();

private:
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    void showValue (float normalisedValue);

    juce::RangedAudioParameter& parameter;
    juce::Slider& slider;
    // The parameter's normalised value that the slider shows.
    float shownValue = 0.0f;
    bool dragging = false;
    bool movingSlider = false;
};

class PolledComboBoxAttachment : private juce::ComboBox::Listener
{
public:
    // Selects the box's item for the parameter's current value; item i stands for the
    // normalised value i / (items - 1), as for a choice parameter.
    PolledComboBoxAttachment (juce::RangedAudioParameter& parameter, juce::ComboBox& box);
    ~PolledComboBoxAttachment() override;

    PolledComboBoxAttachment (const PolledComboBoxAttachment&) = delete;
    PolledComboBoxAttachment& operator= (const PolledComboBoxAttachment&) = delete;

    // Message thread: selects the parameter's item if the selection differs.
    void followParameter();

private:
    void comboBoxChanged (juce::ComboBox*) override;

    juce::RangedAudioParameter& parameter;
    juce::ComboBox& box;
    bool movingBox = false;
};
