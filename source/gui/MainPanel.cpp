/*
 * Lays out and draws the main panel: a header with logo, title, vendor and version line and tempo
 * badge, a row holding the filter display and the level meter, and a panel of five knobs with the
 * delay-time box in the delay knob's bottom strip. resized fixes headerArea and panelArea, which
 * paintBackdrop, paint and the width and badge helpers all measure from, so none of them is
 * meaningful before the first layout. paintBackdrop draws everything static and paint only the
 * tempo. followParameters is the per-tick hook for every control, and both the title press and a
 * popup-menu click report a screen rectangle through onPresetMenuWanted.
 */
#include "gui/MainPanel.h"

#include "Theme.h"

#include <cmath>

namespace
{
    // Items get ids from 1 in list order and are added before the attachment is made, so it finds
    // the entries to select; without the parameter the box keeps its items but stays unbound.
    std::unique_ptr<PolledComboBoxAttachment> addItemsAndAttach (juce::ComboBox& box, const juce::StringArray& items,
                                                                 juce::AudioProcessorValueTreeState& tree,
                                                                 const juce::String& paramId)
    {
        box.addItemList (items, 1);
        if (auto* parameter = tree.getParameter (paramId))
            return std::make_unique<PolledComboBoxAttachment> (*parameter, box);
        return nullptr;
    }

    // Part of the product's identity, as the plug-in's descriptor declares it.
    const char* const vendorName = "Halvorn";
    const char* const versionText = "1.0.0";
} // namespace

MainPanel::MainPanel (CorvaneProcessor& processorToUse)
    : processor (processorToUse), display (processorToUse),
      filterKnob (processorToUse.parameters, "filter", "Filter", true),
      resonanceKnob (processorToUse.parameters, "resonance", "Resonance", false),
      delayKnob (processorToUse.parameters, "delay", "Delay", false),
      reverbKnob (processorToUse.parameters, "reverb", "Reverb", false),
      outputKnob (processorToUse.parameters, "output", "Output", false),
      delayTimeAttachment (addItemsAndAttach (delayTimeBox, CorvaneProcessor::delayDivisionNames(),
                                              processorToUse.parameters, "delayTime"))
{
    for (auto* child :
         std::initializer_list<juce::Component*>{&display, &meter, &filterKnob, &resonanceKnob, &delayKnob, &reverbKnob,
                                                 &outputKnob, &delayTimeBox, &titleHotspot})
        addAndMakeVisible (child);
    // The title's own screen bounds go out so the preset menu can open against the title; with no
    // callback set the press does nothing.
    titleHotspot.onPress = [this]
    {
        if (onPresetMenuWanted)
            onPresetMenuWanted (titleHotspot.getScreenBounds());
    };

    filterKnob.slider.setTooltip (
        "Filter: turn left for low-pass, right for high-pass. Centre is off. Double-click to reset.");
    resonanceKnob.slider.setTooltip ("Resonance: boost at the filter cutoff. Higher settings scream.");
    delayKnob.slider.setTooltip ("Delay: tempo-synced ping-pong. Turn it down and the repeats ring out.");
    reverbKnob.slider.setTooltip ("Reverb: wash send. Higher settings also make the room bigger.");
    outputKnob.slider.setTooltip ("Output level, -24 to +6 dB.");
    delayTimeBox.setTooltip ("Delay time, synced to your project tempo.");
}

MainPanel::~MainPanel() = default;

void MainPanel::followParameters()
{
    // The five knobs first, then the delay-time box, the box only when its parameter exists.
    for (auto* knob : {&filterKnob, &resonanceKnob, &delayKnob, &reverbKnob, &outputKnob})
        knob->followParameter();
    if (delayTimeAttachment != nullptr)
        delayTimeAttachment->followParameter();
}

void MainPanel::resized()
{
    auto r = getLocalBounds().reduced (20, 0);
    headerArea = r.removeFromTop (58);

    auto row = r.removeFromTop (160);
    meter.setBounds (row.removeFromRight (58));
    row.removeFromRight (10);
    display.setBounds (row);

    r.removeFromTop (12);
    panelArea = r.removeFromTop (228);

    auto inner = panelArea.reduced (10, 14);
    filterKnob.setBounds (inner.removeFromLeft (200));
    // The filter knob keeps 200 px at full scale; the other four split the rest evenly at 0.8
    // scale, and integer division can leave up to 3 px spare at the right. At 800 px wide, inner
    // is 740, 540 after the filter, so q is 135.
    const auto q = inner.getWidth() / 4;
    for (auto* knob : {&resonanceKnob, &delayKnob, &reverbKnob, &outputKnob})
    {
        knob->setKnobScale (0.8f);
        knob->setBounds (inner.removeFromLeft (q));
    }

    // The logo and the title as the backdrop draws them.
    const auto titleText = titleFont().getStringWidthFloat (processor.getName().toUpperCase());
    // 46 px for the logo and gap plus the measured title, in the same font and case the backdrop
    // uses, clamped to the header, so the clickable area covers what is drawn.
    titleHotspot.setBounds (
        headerArea.withWidth (juce::jmin (headerArea.getWidth(), 46 + juce::roundToInt (titleText))));

    // The accessory area is in the knob's coordinates, so the knob's position is added; the 84 by
    // 22 box is centred in that strip and nudged 2 px down.
    const auto a = delayKnob.getAccessoryArea();
    delayTimeBox.setBounds (delayKnob.getX() + a.getX() + (a.getWidth() - 84) / 2,
                            delayKnob.getY() + a.getY() + (a.getHeight() - 22) / 2 + 2, 84, 22);
}

void MainPanel::paintBackdrop (juce::Graphics& g) const
{
    const auto W = (float)getWidth();
    const auto H = (float)getHeight();
    const auto h = headerArea.toFloat();

    g.fillAll (Theme::bg);

    // Two radial glows: a cool one centred on the top edge at 22% of the width and reaching to
    // 67%, and an accent one from 85% along the bottom edge with a radius of half the width.
    g.setGradientFill (juce::ColourGradient (Theme::cool.withAlpha ((juce::uint8)0x29), 0.22f * W, 0.0f,
                                             Theme::cool.withAlpha ((juce::uint8)0), 0.67f * W, 0.0f, true));
    g.fillRect (getLocalBounds());
    g.setGradientFill (juce::ColourGradient (Theme::accent.withAlpha ((juce::uint8)0x17), 0.85f * W, H,
                                             Theme::accent.withAlpha ((juce::uint8)0), 1.35f * W, H, true));
    g.fillRect (getLocalBounds());

    g.setColour (Theme::accent.withAlpha ((juce::uint8)0x09));
    for (int x = 20; (float)x < W; x += 20)
        g.drawVerticalLine (x, 0.0f, H);
    for (int y = 20; (float)y < H; y += 20)
        g.drawHorizontalLine (y, 0.0f, W);

    // The logo: a small dial whose lit ticks run the knobs' violet-to-cyan ramp.
    const juce::Point<float> c (h.getX() + 17.0f, h.getY() + h.getHeight() / 2.0f - 2.0f);
    // Angles run clockwise from twelve o'clock because y grows downward: sin gives x and minus cos
    // gives y.
    const auto at = [c] (float radius, float angle)
    { return c + juce::Point<float> (radius * std::sin (angle), -radius * std::cos (angle)); };
    const auto pi = juce::MathConstants<float>::pi;
    for (int k = 0; k <= 10; ++k)
    {
        // Eleven ticks from 1.25π in 0.15π steps end at 2.75π, the same 270 degree sweep as the
        // knobs; ticks 0 to 6 are lit.
        const auto angle = 1.25f * pi + 0.15f * pi * (float)k;
        g.setColour (k <= 6 ? Theme::cool.interpolatedWith (Theme::accent, (float)k / 6.0f) : Theme::stroke);
        g.drawLine ({at (34.0f / 3.0f, angle), at (187.0f / 12.0f, angle)}, 17.0f / 9.0f);
    }
    const juce::Rectangle<float> disc (c.x - 8.5f, c.y - 8.5f, 17.0f, 17.0f);
    g.setColour (Theme::panelLight);
    g.fillEllipse (disc);
    g.setColour (Theme::stroke.brighter (0.3f));
    g.drawEllipse (disc, 17.0f / 24.0f);
    g.setColour (juce::Colours::white);
    // The pointer's 0.15π is 2.15π less a full turn, the angle of tick 6, so it points at the last
    // lit tick.
    g.drawLine ({at (17.0f / 9.0f, 0.15f * pi), at (119.0f / 18.0f, 0.15f * pi)}, 17.0f / 12.0f);

    g.setColour (Theme::text);
    g.setFont (titleFont());
    const auto tw = titleWidth();
    // The title starts 46 px in, after the logo, in a box no wider than titleWidth less that
    // offset and 4 px short of the header's bottom.
    g.drawText (processor.getName().toUpperCase(),
                juce::Rectangle<float> (h.getX() + 46.0f, h.getY(), juce::jmax (0.0f, tw - 46.0f),
                                        juce::jmax (0.0f, h.getHeight() - 4.0f)),
                juce::Justification::centredLeft, true);

    // The right block: vendor line, then the tempo badge flush right.
    const auto rw = rightBlockWidth();
    // The right block is whatever width the title leaves, at most 300 px, flush with the header's
    // right edge; the badge's slot is its last 96 px or fewer.
    const auto x0 = h.getX() + h.getWidth() - rw;
    const auto bw = juce::jmin (rw, 96.0f);
    const auto badge = badgeArea();
    g.setColour (Theme::bg);
    g.fillRoundedRectangle (badge, 3.0f);
    g.setColour (Theme::accent.withAlpha ((juce::uint8)0x1F));
    g.drawRoundedRectangle (badge.expanded (1.5f), 4.0f, 3.0f);
    g.setColour (Theme::accent.withAlpha ((juce::uint8)0x8C));
    g.drawRoundedRectangle (badge, 3.0f, 1.0f);

    g.setColour (Theme::textMuted);
    g.setFont (Theme::font (10.0f, true).withExtraKerningFactor (0.1f));
    // The BPM label fills the badge's last 32 px, beside the 62 px that paint gives the tempo.
    g.drawText ("BPM", juce::Rectangle<float> (badge.getX() + 64.0f, badge.getY(), 32.0f, 26.0f),
                juce::Justification::centredLeft);

    g.setFont (Theme::font (12.5f, true).withExtraKerningFactor (0.02f));
    // The vendor name in lower case, then the version, right-aligned to end 14 px before the
    // badge's slot.
    g.drawText (juce::String (vendorName).toLowerCase() + "  /  v" + versionText,
                juce::Rectangle<float> (x0, h.getY(), juce::jmax (0.0f, rw - bw - 14.0f), h.getHeight()),
                juce::Justification::centredRight);

    drawPanel (g, panelArea.toFloat(), 4.0f);

    const auto inner = panelArea.reduced (10, 14).toFloat();
    // Each divider is a 1 px vertical line whose gradient is clear at both ends and reaches the
    // given alpha halfway; inset shortens it at top and bottom.
    const auto drawDivider = [&g, inner] (int x, float inset, float alpha)
    {
        const auto dividerTop = inner.getY() + inset;
        const auto dividerBottom = inner.getBottom() - inset;
        juce::ColourGradient fade (Theme::accent.withAlpha ((juce::uint8)0), 0.0f, dividerTop,
                                   Theme::accent.withAlpha ((juce::uint8)0), 0.0f, dividerBottom, false);
        fade.addColour (0.5, Theme::accent.withAlpha (alpha));
        g.setGradientFill (fade);
        g.fillRect (juce::Rectangle<float> ((float)x, dividerTop, 1.0f, dividerBottom - dividerTop));
    };
    // Faint dividers at the left edges of the delay, reverb and output knobs, and a stronger,
    // longer one at the filter knob's right edge.
    for (const auto* knob : {&delayKnob, &reverbKnob, &outputKnob})
        drawDivider (knob->getX(), 18.0f, 0.14f);
    drawDivider (filterKnob.getRight(), 6.0f, 0.3f);
}

void MainPanel::mouseDown (const juce::MouseEvent& event)
{
    // Only a popup-menu click on the panel itself; the menu is anchored at a 1 by 1 rectangle at
    // the pointer's screen position.
    if (event.mods.isPopupMenu() && onPresetMenuWanted)
        onPresetMenuWanted (juce::Rectangle<int> (event.getScreenX(), event.getScreenY(), 1, 1));
}

// The tempo alone: everything under it is the backdrop, which never changes.
void MainPanel::paint (juce::Graphics& g)
{
    g.setColour (Theme::accentBright);
    g.setFont (Theme::mono (13.0f, true));
    // One decimal, right-aligned in the badge's first 62 px, so it ends just before the BPM label
    // at 64.
    g.drawText (juce::String (shownBpm, 1), badgeArea().withWidth (62.0f), juce::Justification::centredRight);
}

// Shared by resized and paintBackdrop so the hotspot's measured width matches the drawn title.
juce::Font MainPanel::titleFont() { return Theme::font (23.0f, true).withExtraKerningFactor (0.12f); }

float MainPanel::titleWidth() const { return juce::jmin (headerArea.toFloat().getWidth(), 470.0f); }

float MainPanel::rightBlockWidth() const { return juce::jmin (headerArea.toFloat().getWidth() - titleWidth(), 300.0f); }

juce::Rectangle<float> MainPanel::badgeArea() const
{
    const auto h = headerArea.toFloat();
    const auto rw = rightBlockWidth();
    const auto x0 = h.getX() + h.getWidth() - rw;
    const auto bw = juce::jmin (rw, 96.0f);
    // 96 by 26, vertically centred in the header and horizontally centred on the block's last bw
    // px; a block narrower than 96 gives a negative offset, which centres the badge on the block
    // so that it overhangs both sides.
    return {x0 + rw - bw + (bw - 96.0f) / 2.0f, h.getY() + (h.getHeight() - 26.0f) / 2.0f, 96.0f, 26.0f};
}
