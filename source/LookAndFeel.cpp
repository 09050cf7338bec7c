/*
 * Styles the editor: the constructor fills JUCE's colour table from Theme for the stock
 * components, and the overrides, which JUCE calls when it paints, draw the combo box, its pop-up
 * menu and the rotary knobs. drawRotarySlider paints in layers, each over the last: a ring of
 * ticks, a thin track arc, the value arc, a centre dot for bipolar sliders, the knob body and then
 * the pointer. The lit span runs from the start angle to the value's angle, or from the range's
 * midpoint to it when the slider's "bipolar" property is true.
 */
#include "LookAndFeel.h"

#include "Theme.h"

namespace
{
    // Angles run clockwise from twelve o'clock, as the rotary parameters give them.
    juce::Point<float> pointOnCircle (float cx, float cy, float radius, float angle)
    {
        // Because y grows downwards, sin gives x and −cos gives y. An angle of π/2 gives (cx +
        // radius, cy), which is three o'clock.
        return {cx + radius * std::sin (angle), cy - radius * std::cos (angle)};
    }

    juce::Path line (juce::Point<float> from, juce::Point<float> to)
    {
        juce::Path path;
        path.startNewSubPath (from);
        path.lineTo (to);
        return path;
    }
} // namespace

CorvaneLookAndFeel::CorvaneLookAndFeel()
{
    setColour (juce::ComboBox::backgroundColourId, Theme::panelLight);
    setColour (juce::ComboBox::outlineColourId, Theme::stroke);
    setColour (juce::ComboBox::textColourId, Theme::text);
    setColour (juce::ComboBox::arrowColourId, Theme::textMuted);
    setColour (juce::PopupMenu::backgroundColourId, Theme::panelLight);
    setColour (juce::PopupMenu::textColourId, Theme::text);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, Theme::accent.withAlpha ((juce::uint8)0x40));
    setColour (juce::PopupMenu::highlightedTextColourId, Theme::text);
    setColour (juce::Label::textColourId, Theme::text);
    setColour (juce::TextEditor::backgroundColourId, Theme::panelLight);
    setColour (juce::TextEditor::textColourId, Theme::text);
    setColour (juce::TextEditor::highlightColourId, Theme::accent.withAlpha ((juce::uint8)0x59));
    setColour (juce::TextEditor::outlineColourId, Theme::stroke);
    setColour (juce::TextEditor::focusedOutlineColourId, Theme::accent);
    setColour (juce::CaretComponent::caretColourId, Theme::accent);
    setColour (juce::TooltipWindow::backgroundColourId, Theme::panelLight);
    setColour (juce::TooltipWindow::textColourId, Theme::text);
    setColour (juce::TooltipWindow::outlineColourId, Theme::accent.withAlpha ((juce::uint8)0x66));
}

CorvaneLookAndFeel::~CorvaneLookAndFeel() = default;

void CorvaneLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (Theme::panel);
    g.setColour (Theme::accent.withAlpha ((juce::uint8)0x59));
    g.drawRect (0, 0, width, height, 1);
}

juce::Font CorvaneLookAndFeel::getPopupMenuFont() { return Theme::font (13.0f, false); }

void CorvaneLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                       juce::ComboBox& box)
{
    // Inset by half a pixel so the 1-pixel outline stays inside the component rather than being
    // clipped at its edges.
    const auto r = juce::Rectangle<float> (0.0f, 0.0f, (float)width, (float)height).reduced (0.5f);
    const bool mouseOver = box.isMouseOver (false);

    g.setColour (mouseOver ? Theme::bg.brighter (0.06f) : Theme::bg);
    g.fillRoundedRectangle (r, 3.0f);

    // hasKeyboardFocus(true) also counts focus held by a child, such as the box's label.
    const bool lit = box.hasKeyboardFocus (true) || mouseOver;
    g.setColour (Theme::accent.withAlpha ((juce::uint8) (lit ? 0xB2 : 0x40)));
    g.drawRoundedRectangle (r, 3.0f, 1.0f);

    // The arrow spans from width − 15.5 to width − 8.5, inside the strip that positionComboBoxText
    // keeps clear of the label.
    const auto ax = (float)width - 12.0f;
    const auto ay = (float)height / 2.0f;
    juce::Path arrow;
    arrow.startNewSubPath (ax - 3.5f, ay - 1.5f);
    arrow.lineTo (ax, ay + 2.0f);
    arrow.lineTo (ax + 3.5f, ay - 1.5f);
    g.setColour (Theme::accent.withAlpha ((juce::uint8)0xCC));
    g.strokePath (arrow, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Font CorvaneLookAndFeel::getComboBoxFont (juce::ComboBox&) { return Theme::mono (12.5f, true); }

void CorvaneLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label runs from x = 4 to width − 18, which leaves room on the right for the arrow drawn
    // around width − 12.
    label.setBounds (4, 0, box.getWidth() - 22, box.getHeight());
    label.setFont (getComboBoxFont (box));
    label.setJustificationType (juce::Justification::centred);
}

void CorvaneLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    // A slider without the property reads as false and is drawn unipolar.
    const bool bipolar = slider.getProperties().getWithDefault ("bipolar", false);
    const bool hot = slider.isMouseOverOrDragging();

    // A bipolar slider takes the cool colour below the centre and the accent colour above it. A
    // unipolar slider blends from cool to accent along its travel, so sliderPos 0.5 gives the
    // halfway mix.
    auto vc = bipolar ? (sliderPos < 0.5f ? Theme::cool : Theme::accent)
                      : Theme::cool.interpolatedWith (Theme::accent, sliderPos);
    if (hot)
        vc = vc.brighter (0.2f);

    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const auto cx = (float)x + (float)width / 2.0f;
    const auto cy = (float)y + (float)height / 2.0f;
    const auto R = (float)juce::jmin (width, height) / 2.0f;
    const auto mid = (rotaryStartAngle + rotaryEndAngle) / 2.0f;
    const auto from = bipolar ? mid : rotaryStartAngle;
    // lo and hi order the span whichever side of its origin the value lies on, which matters for a
    // bipolar value left of centre.
    const auto lo = juce::jmin (angle, from);
    const auto hi = juce::jmax (angle, from);
    // The span counts as unlit while the value sits within 0.01 rad of its origin, so no tick
    // lights then.
    const bool spanLit = std::abs (hi - lo) > 0.01f;

    // Tick ring: the marks inside the value span light up.
    const auto n = juce::jlimit (24, 48, juce::roundToInt (0.55f * R));
    const auto tw = juce::jmax (0.035f * R, 1.6f);
    // The loop runs up to i == n, giving n + 1 ticks with one at each end. n is 0.55·R rounded and
    // clamped to 24…48, so R = 60 gives 33.
    for (int i = 0; i <= n; ++i)
    {
        const auto t = (float)i / (float)n;
        const auto a = rotaryStartAngle + t * (rotaryEndAngle - rotaryStartAngle);
        const auto inner = pointOnCircle (cx, cy, 0.78f * R, a);
        const auto outer = pointOnCircle (cx, cy, 0.92f * R, a);

        // The 0.001 slack keeps a tick lying exactly on an end of the span lit, despite float
        // rounding in its angle.
        if (spanLit && a >= lo - 0.001f && a <= hi + 0.001f)
        {
            // Unipolar ticks take the colour of their own position, so the lit ticks show the
            // gradient. Bipolar ticks all share the value's colour.
            auto c = bipolar ? vc : Theme::cool.interpolatedWith (Theme::accent, t);
            if (hot)
                c = c.brighter (0.2f);
            Theme::strokeGlow (g, line (inner, outer), c, tw, juce::PathStrokeType::butt);
        }
        else
        {
            g.setColour (Theme::stroke);
            g.drawLine ({inner, outer}, tw);
        }
    }

    juce::Path track;
    track.addCentredArc (cx, cy, 0.7f * R, 0.7f * R, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour (Theme::grid);
    g.strokePath (track, juce::PathStrokeType (1.0f));

    // This uses the same 0.01 rad threshold as spanLit, so no zero-length arc is stroked.
    if (hi - lo > 0.01f)
    {
        juce::Path valueArc;
        valueArc.addCentredArc (cx, cy, 0.7f * R, 0.7f * R, 0.0f, lo, hi, true);
        g.setColour (vc.withAlpha ((juce::uint8)0xB2));
        g.strokePath (valueArc,
                      juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    if (bipolar)
    {
        // The centre dot sits at 0.99·R, just outside the ticks' outer radius of 0.92·R.
        const auto centreMark = pointOnCircle (cx, cy, 0.99f * R, mid);
        g.setColour (Theme::textMuted);
        g.fillEllipse (centreMark.x - 1.5f, centreMark.y - 1.5f, 3.0f, 3.0f);
    }

    // The knob's radius of 0.57·R keeps it inside the track drawn at 0.7·R.
    const auto kr = 0.57f * R;
    const juce::Rectangle<float> knob (cx - kr, cy - kr, 2.0f * kr, 2.0f * kr);

    // A faint halo in the value's colour reaches 12% past the knob and gets stronger while hot.
    g.setColour (vc.withAlpha ((juce::uint8) (hot ? 0x1A : 0x0D)));
    g.fillEllipse (knob.expanded (0.12f * kr));

    g.setGradientFill (juce::ColourGradient (Theme::panelLight, cx, cy - kr, Theme::bg, cx, cy + kr, false));
    g.fillEllipse (knob);

    // The rim fades from the value's colour at the top to the stroke colour at the bottom,
    // matching the body's top-lit gradient.
    g.setGradientFill (juce::ColourGradient (vc.withAlpha ((juce::uint8) (hot ? 0x8C : 0x59)), cx, cy - kr,
                                             Theme::stroke.withAlpha ((juce::uint8)0x99), cx, cy + kr, false));
    g.drawEllipse (knob.reduced (0.5f), 1.2f);

    g.setColour (Theme::stroke.withAlpha ((juce::uint8)0xCC));
    g.drawEllipse (knob.reduced (0.18f * kr), 1.0f);

    const auto tip = pointOnCircle (cx, cy, 0.86f * kr, angle);
    // The pointer runs from 0.3 to 0.86 of the knob radius along the value's angle and is never
    // thinner than 2 px. The white dot drawn next caps its tip.
    Theme::strokeGlow (g, line (pointOnCircle (cx, cy, 0.3f * kr, angle), tip), vc, juce::jmax (0.07f * kr, 2.0f),
                       juce::PathStrokeType::rounded);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8)0xE6));
    g.fillEllipse (tip.x - 1.5f, tip.y - 1.5f, 3.0f, 3.0f);
}
