/*
 * Builds one parameter's knob from a parameter tree and an id. The constructor sets up the rotary
 * slider and, when the id exists, binds it through a polled attachment. resized carves the
 * caption, value and accessory strips out of the bounds and centres the slider in what is left.
 * paint draws the caption, the value pill and, for a bipolar knob, the end labels. followParameter
 * is the owner's per-tick hook and does nothing for an unbound knob.
 */
#include "gui/Knob.h"

#include "Theme.h"

namespace
{
    // Looks the id up once; a missing parameter gives a null attachment rather than a failure, so
    // the knob still builds and its slider moves on its own.
    std::unique_ptr<PolledSliderAttachment> attachIfPresent (juce::AudioProcessorValueTreeState& tree,
                                                             const juce::String& paramId, juce::Slider& slider)
    {
        if (auto* parameter = tree.getParameter (paramId))
            return std::make_unique<PolledSliderAttachment> (*parameter, slider);
        return nullptr;
    }
} // namespace

Knob::Knob (juce::AudioProcessorValueTreeState& tree, const juce::String& paramId, const juce::String& labelText,
            bool bipolar)
    : label (labelText.toUpperCase()), attachment (attachIfPresent (tree, paramId, slider))
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // 270 degrees from seven-thirty through twelve to four-thirty; the range's centre is at the top.
    slider.setRotaryParameters (1.25f * juce::MathConstants<float>::pi, 2.75f * juce::MathConstants<float>::pi, true);
    // 220 pixels of drag sweep the whole range.
    slider.setMouseDragSensitivity (220);
    slider.getProperties().set ("bipolar", bipolar);
    // Double-click returns to the parameter's default, converted from the normalised 0 to 1 range
    // into the slider's values; an unknown id leaves double-click off.
    if (auto* parameter = tree.getParameter (paramId))
        slider.setDoubleClickReturnValue (true, parameter->convertFrom0to1 (parameter->getDefaultValue()));
    slider.setPopupMenuEnabled (false);
    // Only the value pill changes with the value, so only that strip is repainted.
    slider.onValueChange = [this] { repaint (valueArea); };
    addAndMakeVisible (slider);
}

Knob::~Knob() = default;

void Knob::setKnobScale (float scale)
{
    knobScale = scale;
    resized();
}

void Knob::followParameter()
{
    if (attachment != nullptr)
        attachment->followParameter();
}

void Knob::resized()
{
    auto r = getLocalBounds();
    r.removeFromTop (22);
    accessoryArea = r.removeFromBottom (30);
    valueArea = r.removeFromBottom (24);

    // Example: a 200 by 228 knob keeps 152 px of height after the 22, 30 and 24 px strips, so d is
    // 152 at scale 1 and 122 at 0.8; the slider is centred across the knob's full width and within
    // that remaining height.
    const auto d = juce::roundToInt ((float)juce::jmin (r.getWidth(), r.getHeight()) * knobScale);
    slider.setBounds ((getWidth() - d) / 2, r.getY() + (r.getHeight() - d) / 2, d, d);
}

void Knob::paint (juce::Graphics& g)
{
    g.setColour (Theme::textMuted);
    g.setFont (Theme::font (11.5f, true).withExtraKerningFactor (0.16f));
    // The caption box is clamped to the knob's height, so a knob shorter than 22 px clips the
    // caption instead of drawing below itself.
    g.drawText (label, juce::Rectangle<int> (0, 0, getWidth(), juce::jmin (22, getHeight())),
                juce::Justification::centred, true);

    const auto text = slider.getTextFromValue (slider.getValue());
    const auto va = valueArea.toFloat();
    const bool hot = slider.isMouseOverOrDragging();

    // The pill is at most 100 px wide, at least 4 px inside each side of the value strip, 20 px
    // tall and centred in the strip.
    const auto pw = juce::jmin (va.getWidth() - 8.0f, 100.0f);
    const juce::Rectangle<float> pill (va.getX() + (va.getWidth() - pw) / 2.0f,
                                       va.getY() + (va.getHeight() - 20.0f) / 2.0f, pw, 20.0f);
    g.setColour (Theme::bg.withAlpha ((juce::uint8)0xD9));
    g.fillRoundedRectangle (pill, 2.0f);
    g.setColour (Theme::accent.withAlpha ((juce::uint8) (hot ? 0x99 : 0x33)));
    g.drawRoundedRectangle (pill, 2.0f, 1.0f);

    g.setColour (hot ? Theme::accentBright : Theme::text);
    g.setFont (Theme::mono (12.5f, true));
    g.drawText (text, va, juce::Justification::centred, true);

    if (slider.getProperties().getWithDefault ("bipolar", false))
    {
        // The end labels sit in the bottom 14 px of the slider's square, one at each side.
        const auto s = slider.getBounds();
        const juce::Rectangle<int> markers (s.getX(), s.getBottom() - 14, s.getWidth(), 14);
        g.setFont (Theme::font (10.0f, true).withExtraKerningFactor (0.2f));
        g.setColour (Theme::cool.withAlpha ((juce::uint8)0xD9));
        g.drawText ("LP", markers, juce::Justification::centredLeft);
        g.setColour (Theme::accent.withAlpha ((juce::uint8)0xD9));
        g.drawText ("HP", markers, juce::Justification::centredRight);
    }
}
