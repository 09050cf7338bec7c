/*
 * Keeps a slider or combo box in step with a parameter by polling, not by listening. Each
 * attachment's followParameter reads the parameter's normalised value and, when it differs from
 * what the control shows, moves the control with a flag (movingSlider or movingBox) set. The
 * control's synchronous notification then reaches the listener callback, which returns at once
 * instead of writing the value back. Changes the user makes arrive through the listener callbacks,
 * are converted to normalised form and sent to the host, inside a gesture unless a drag has
 * already opened one.
 */
#include "PolledParameterAttachments.h"

namespace
{
    // The slider works in the parameter's own units; its range converts exactly as the
    // parameter's does, skew and snapping included.
    juce::NormalisableRange<double> sliderRangeFor (const juce::RangedAudioParameter& parameter)
    {
        const auto range = parameter.getNormalisableRange();
        // Each conversion copies the parameter's float range, puts in the start and end the slider
        // passes, and converts through that copy in float. A range with its own conversion
        // functions is therefore followed as closely as one defined by skew alone.
        const auto withEnds = [range] (double start, double end)
        {
            auto r = range;
            r.start = (float)start;
            r.end = (float)end;
            return r;
        };

        juce::NormalisableRange<double> sliderRange{
            (double)range.start, (double)range.end,
            [withEnds] (double start, double end, double normalised)
            { return (double)withEnds (start, end).convertFrom0to1 ((float)normalised); },
            [withEnds] (double start, double end, double value)
            { return (double)withEnds (start, end).convertTo0to1 ((float)value); },
            [withEnds] (double start, double end, double value)
            { return (double)withEnds (start, end).snapToLegalValue ((float)value); }};
        // These are copied as well, so the double range reports the same interval and skew as the
        // parameter's.
        sliderRange.interval = range.interval;
        sliderRange.skew = range.skew;
        sliderRange.symmetricSkew = range.symmetricSkew;
        return sliderRange;
    }

    // One change made with a control: the host sees it as a gesture of its own.
    void setAsCompleteGesture (juce::RangedAudioParameter& parameter, float normalisedValue)
    {
        parameter.beginChangeGesture();
        parameter.setValueNotifyingHost (normalisedValue);
        parameter.endChangeGesture();
    }
} // namespace

PolledSliderAttachment::PolledSliderAttachment (juce::RangedAudioParameter& parameterToUse, juce::Slider& sliderToUse)
    : parameter (parameterToUse), slider (sliderToUse)
{
    auto& param = parameter;
    // Typed and shown text both go through the parameter's own text conversion, by way of its
    // normalised value, so the slider's text matches what the host shows for the parameter.
    slider.valueFromTextFunction = [&param] (const juce::String& text)
    { return (double)param.convertFrom0to1 (param.getValueForText (text)); };
    slider.textFromValueFunction = [&param] (double value)
    { return param.getText (param.convertTo0to1 ((float)value), 0); };
    slider.setNormalisableRange (sliderRangeFor (parameter));

    // The current value is shown before the listener is added, so this first setValue cannot write
    // anything back.
    showValue (parameter.getValue());
    slider.addListener (this);
}

PolledSliderAttachment::~PolledSliderAttachment()
{
    slider.removeListener (this);
    // The editor closed under the user's drag: no drag end will come, and a host would take
    // the parameter as held until the project closes.
    if (dragging)
        parameter.endChangeGesture();
}

void PolledSliderAttachment::followParameter()
{
    const auto value = parameter.getValue();
    // The comparison is exact, so any change, however small, moves the slider. shownValue also
    // records the user's own changes, so a value just set with the slider is not shown again.
    if (value != shownValue)
        showValue (value);
}

void PolledSliderAttachment::showValue (float normalisedValue)
{
    shownValue = normalisedValue;
    // The flag stays set while setValue's synchronous notification calls sliderValueChanged, which
    // then returns without sending the value back to the host.
    const juce::ScopedValueSetter<bool> moving (movingSlider, true);
    slider.setValue (parameter.convertFrom0to1 (normalisedValue), juce::sendNotificationSync);
}

void PolledSliderAttachment::sliderValueChanged (juce::Slider*)
{
    if (movingSlider)
        return;

    const auto value = parameter.convertTo0to1 ((float)slider.getValue());
    // Converting back may not give exactly the value the parameter holds. Comparing with the
    // current value skips a host notification when the slider settles on the value the parameter
    // already had.
    if (value != parameter.getValue())
    {
        // Drags bracket their changes themselves; a wheel turn or a key press does not.
        if (dragging)
            parameter.setValueNotifyingHost (value);
        else
            setAsCompleteGesture (parameter, value);
    }
    // This records what the parameter holds after the write, not the converted value, so the next
    // followParameter sees no difference and leaves the slider alone.
    shownValue = parameter.getValue();
}

void PolledSliderAttachment::sliderDragStarted (juce::Slider*)
{
    dragging = true;
    parameter.beginChangeGesture();
}

void PolledSliderAttachment::sliderDragEnded (juce::Slider*)
{
    dragging = false;
    parameter.endChangeGesture();
}

PolledComboBoxAttachment::PolledComboBoxAttachment (juce::RangedAudioParameter& parameterToUse,
                                                    juce::ComboBox& boxToUse)
    : parameter (parameterToUse), box (boxToUse)
{
    followParameter();
    box.addListener (this);
}

PolledComboBoxAttachment::~PolledComboBoxAttachment() { box.removeListener (this); }

void PolledComboBoxAttachment::followParameter()
{
    // Item i stands for i / (items - 1). With four items, a value of 0.6667 gives roundToInt (2.0)
    // = 2.
    const auto index = juce::roundToInt (parameter.getValue() * (float)(box.getNumItems() - 1));
    if (index == box.getSelectedItemIndex())
        return;

    // The flag makes comboBoxChanged ignore the synchronous notification that the selection sends.
    const juce::ScopedValueSetter<bool> moving (movingBox, true);
    box.setSelectedItemIndex (index, juce::sendNotificationSync);
}

void PolledComboBoxAttachment::comboBoxChanged (juce::ComboBox*)
{
    if (movingBox)
        return;

    const auto numItems = box.getNumItems();
    // This is the inverse of followParameter. With four items, index 1 gives 1/3, and a box of one
    // item or none sends 0.
    const auto value = numItems > 1 ? (float)box.getSelectedItemIndex() / (float)(numItems - 1) : 0.0f;
    if (value != parameter.getValue())
        setAsCompleteGesture (parameter, value);
}
