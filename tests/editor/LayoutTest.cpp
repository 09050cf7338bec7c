// Geometry at the logical size 820 x 480, in the panel's (logical) pixels.

#include "EditorTestSupport.h"

namespace
{
    using Rect = juce::Rectangle<int>;
} // namespace

// The expected rectangles add up across the panel. A 20 px margin on each side leaves 780 px. The
// display's 712 px, a 10 px gap and the meter's 58 px end at x 800. The knob row starts 10 px
// inside panelArea and ends 10 px inside it: 30 + 200 + 4 × 140 = 790. The delay box's 84 px are
// centred in the delay knob, 370 + (140 − 84) / 2 = 398.
TEST_F (EditorTest, PanelLaysOutItsChildrenAtTheLogicalSize)
{
    auto& p = panel();
    const struct
    {
        const char* name;
        // The actual bounds are read once, when the table is built, so every row describes the
        // same layout pass.
        Rect actual, expected;
    } rows[] = {
        {"panel", p.getBounds(), {0, 0, 820, 480}},
        {"headerArea", p.headerArea, {20, 0, 780, 58}},
        {"display", p.display.getBounds(), {20, 58, 712, 160}},
        {"meter", p.meter.getBounds(), {742, 58, 58, 160}},
        {"panelArea", p.panelArea, {20, 230, 780, 228}},
        {"filterKnob", p.filterKnob.getBounds(), {30, 244, 200, 200}},
        {"resonanceKnob", p.resonanceKnob.getBounds(), {230, 244, 140, 200}},
        {"delayKnob", p.delayKnob.getBounds(), {370, 244, 140, 200}},
        {"reverbKnob", p.reverbKnob.getBounds(), {510, 244, 140, 200}},
        {"outputKnob", p.outputKnob.getBounds(), {650, 244, 140, 200}},
        {"delayTimeBox", p.delayTimeBox.getBounds(), {398, 420, 84, 22}},
    };
    // EXPECT_EQ rather than ASSERT, so one wrong child does not hide the others; each failure
    // prints its actual rectangle.
    for (const auto& row : rows)
        EXPECT_EQ (row.actual, row.expected) << row.name << ": " << row.actual.toString();
}

// The strips stack as a 22 px caption, 124 px of slider room (y 22 to 146), a 24 px value strip
// and a 30 px accessory strip, 200 in all. The slider is a square centred in its room: (200 − 124)
// / 2 = 38 for the filter knob. At scale 0.8 it is 99 px, giving x (140 − 99) / 2 = 20 and y 22 +
// (124 − 99) / 2 = 34 after truncation.
TEST_F (EditorTest, KnobsSplitIntoCaptionSliderValueAndAccessoryStrips)
{
    auto& p = panel();
    const struct
    {
        const char* name;
        // A reference, so each row reads the panel's own knob rather than a copy.
        Knob& knob;
        Rect slider, valueArea, accessoryArea;
    } rows[] = {
        // Scale 1: the slider fills the 200 x 124 room's smaller side.
        {"filter", p.filterKnob, {38, 22, 124, 124}, {0, 146, 200, 24}, {0, 170, 200, 30}},
        // Scale 0.8: roundToInt (124 * 0.8) = 99, centred in 140 x 124.
        {"resonance", p.resonanceKnob, {20, 34, 99, 99}, {0, 146, 140, 24}, {0, 170, 140, 30}},
        {"output", p.outputKnob, {20, 34, 99, 99}, {0, 146, 140, 24}, {0, 170, 140, 30}},
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ (row.knob.slider.getBounds(), row.slider) << row.name;
        EXPECT_EQ (row.knob.getValueArea(), row.valueArea) << row.name;
        EXPECT_EQ (row.knob.getAccessoryArea(), row.accessoryArea) << row.name;
    }
}

// The rows show the order in which the strips take their heights. At 76 px the caption takes 22,
// the accessory 30 and the value strip 24, leaving the slider nothing. At 60 px the value strip
// gets only the 60 − 22 − 30 = 8 left. At 20 px the caption alone takes everything. The empty
// slider sits at x 50, the middle of the 100 px width.
TEST (Knob, StripsTakeTheirHeightsInOrderAndLeaveALowKnobsSliderNoRoom)
{
    CorvaneProcessor processor;
    Knob knob (processor.parameters, "delay", "Delay", false);
    const struct
    {
        int height;
        Rect valueArea, slider;
    } rows[] = {
        {76, {0, 22, 100, 24}, {50, 22, 0, 0}},
        {60, {0, 22, 100, 8}, {50, 22, 0, 0}},
        {20, {0, 20, 100, 0}, {50, 20, 0, 0}},
    };
    for (const auto& row : rows)
    {
        // Each setSize lays the knob out again, so the rows run independently of the size that
        // came before.
        knob.setSize (100, row.height);
        EXPECT_EQ (knob.getValueArea(), row.valueArea) << "height " << row.height;
        EXPECT_EQ (knob.slider.getBounds(), row.slider) << "height " << row.height;
    }
}

// An id the parameter tree lacks gives the slider no attachment, so it keeps the framework's own
// settings.
TEST (Knob, AMissingParameterLeavesTheSliderUnbound)
{
    CorvaneProcessor processor;
    Knob knob (processor.parameters, "noSuchParameter", "Nothing", false);
    EXPECT_FALSE (knob.slider.isDoubleClickReturnEnabled());
    // The framework's default slider range.
    EXPECT_EQ (knob.slider.getMinimum(), 0.0);
    EXPECT_EQ (knob.slider.getMaximum(), 10.0);
    // This call has no parameter to follow; the test needs only that it returns.
    knob.followParameter();
}

// Both rotary angles are the same for every knob: 5π/4 and 11π/4 radians, a 270° sweep with its
// gap at the bottom.
TEST_F (EditorTest, KnobsTakeTheirParametersRangesAndTexts)
{
    auto& p = panel();
    const struct
    {
        Knob& knob;
        double minimum, maximum, value;
        const char* text;
        bool bipolar;
    } rows[] = {
        {p.filterKnob, -1.0, 1.0, 0.0, "OFF", true},      {p.resonanceKnob, 0.0, 1.0, 0.25, "25%", false},
        {p.delayKnob, 0.0, 1.0, 0.0, "0%", false},        {p.reverbKnob, 0.0, 1.0, 0.0, "0%", false},
        {p.outputKnob, -24.0, 6.0, 0.0, "0.0 dB", false},
    };
    for (const auto& row : rows)
    {
        auto& s = row.knob.slider;
        EXPECT_EQ (s.getMinimum(), row.minimum) << row.text;
        EXPECT_EQ (s.getMaximum(), row.maximum) << row.text;
        EXPECT_NEAR (s.getValue(), row.value, 1e-6) << row.text;
        // The text comes from the parameter at its default value: the filter's 0 reads "OFF", and
        // resonance's 0.25 reads "25%".
        EXPECT_EQ (s.getTextFromValue (s.getValue()), row.text);
        // Only the filter, whose range is centred on 0, carries the "bipolar" property.
        EXPECT_EQ ((bool)s.getProperties().getWithDefault ("bipolar", false), row.bipolar) << row.text;
        EXPECT_EQ (s.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag) << row.text;
        EXPECT_TRUE (s.isDoubleClickReturnEnabled()) << row.text;
        const auto rotary = s.getRotaryParameters();
        EXPECT_NEAR (rotary.startAngleRadians, 3.926991f, 1e-5f);
        EXPECT_NEAR (rotary.endAngleRadians, 8.639380f, 1e-5f);
    }
}

// JUCE reserves combo box id 0 for "nothing selected", so the ids run from 1 as index + 1. The
// shown text is item 1, "1/8 D".
TEST_F (EditorTest, DelayTimeBoxListsTheDivisionsAndShowsTheParameter)
{
    auto& box = panel().delayTimeBox;
    ASSERT_EQ (box.getNumItems(), 4);
    const char* names[] = {"1/4", "1/8 D", "1/8", "1/16"};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (box.getItemText (i), names[i]);
        EXPECT_EQ (box.getItemId (i), i + 1);
    }
    EXPECT_EQ (box.getText(), "1/8 D");
}
