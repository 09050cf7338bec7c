#include "PluginEditor.h"

#include "dsp/FilterLaws.h"
#include "Theme.h"

#include <cmath>

//==============================================================================
// Theme

juce::Font Theme::font (float size, bool bold)
{
    return juce::Font (size, bold ? juce::Font::bold : juce::Font::plain);
}

juce::Font Theme::mono (float size, bool bold)
{
    return juce::Font (juce::Font::getDefaultMonospacedFontName(), bold ? "Bold" : "Regular", size);
}

void Theme::strokeGlow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float width,
                        juce::PathStrokeType::EndCapStyle cap)
{
    const auto strokeIn = [&] (juce::Colour c, float thickness)
    {
        g.setColour (c);
        g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, cap));
    };
    strokeIn (colour.withAlpha ((juce::uint8)0x12), 5.0f * width);
    strokeIn (colour.withAlpha ((juce::uint8)0x29), 2.6f * width);
    strokeIn (colour, width);
}

namespace
{
    // The framed background of the knob panel, the filter display and the meter.
    void drawPanel (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize)
    {
        const auto x = area.getX();
        const auto y = area.getY();
        const auto w = area.getWidth();
        const auto h = area.getHeight();

        g.setGradientFill (juce::ColourGradient (Theme::panelLight.withAlpha ((juce::uint8)0xD9), x, y,
                                                 Theme::panel.withAlpha ((juce::uint8)0xE6), x, y + h, false));
        g.fillRoundedRectangle (area, cornerSize);

        const auto frame = area.reduced (0.5f);
        g.setColour (Theme::stroke);
        g.drawRoundedRectangle (frame, cornerSize, 1.0f);

        // A 1 px light along the top edge, brightest in the middle, clear of the corners.
        if (w > 8.0f)
        {
            juce::ColourGradient highlight (Theme::accent.withAlpha ((juce::uint8)0), x, y,
                                            Theme::accent.withAlpha ((juce::uint8)0), x + w, y, false);
            highlight.addColour (0.5, Theme::accent.withAlpha ((juce::uint8)0x59));
            g.setGradientFill (highlight);
            g.fillRect (juce::Rectangle<float> (x + 4.0f, y, w - 8.0f, 1.0f));
        }

        // The brackets follow the height alone, so a tall narrow meter gets full ones.
        const auto L = juce::jmin (0.2f * h, 14.0f);
        const auto left = frame.getX();
        const auto top = frame.getY();
        const auto right = frame.getRight();
        const auto bottom = frame.getBottom();

        juce::Path brackets;
        const auto corner = [&brackets] (float x0, float y0, float x1, float y1, float x2, float y2)
        {
            brackets.startNewSubPath (x0, y0);
            brackets.lineTo (x1, y1);
            brackets.lineTo (x2, y2);
        };
        corner (left + L, top, left, top, left, top + L);
        corner (right - L, top, right, top, right, top + L);
        corner (left + L, bottom, left, bottom, left, bottom - L);
        corner (right - L, bottom, right, bottom, right, bottom - L);

        g.setColour (Theme::accent.withAlpha ((juce::uint8)0x1F));
        g.strokePath (brackets, juce::PathStrokeType (4.0f));
        g.setColour (Theme::accent.withAlpha ((juce::uint8)0xBF));
        g.strokePath (brackets, juce::PathStrokeType (1.5f));
    }

    // JUCE 7 has no static GlyphArrangement::getStringBounds: lay the line out and
    // measure its glyphs' box, trailing spaces included.
    float textWidth (const juce::Font& font, const juce::String& text)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 0.0f, 0.0f);
        return glyphs.getBoundingBox (0, -1, true).getWidth();
    }

    // The same text as the parameters' percent text.
    juce::String percentText (float value) { return juce::String (juce::roundToInt (value * 100.0f)) + "%"; }

    std::unique_ptr<PolledSliderAttachment> attachIfPresent (juce::AudioProcessorValueTreeState& tree,
                                                             const juce::String& paramId, juce::Slider& slider)
    {
        if (auto* parameter = tree.getParameter (paramId))
            return std::make_unique<PolledSliderAttachment> (*parameter, slider);
        return nullptr;
    }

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

//==============================================================================
// Knob

Knob::Knob (juce::AudioProcessorValueTreeState& tree, const juce::String& paramId, const juce::String& labelText,
            bool bipolar)
    : label (labelText.toUpperCase()), attachment (attachIfPresent (tree, paramId, slider))
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // 270 degrees from seven-thirty through twelve to four-thirty; the range's centre is at the top.
    slider.setRotaryParameters (1.25f * juce::MathConstants<float>::pi, 2.75f * juce::MathConstants<float>::pi, true);
    slider.setMouseDragSensitivity (220);
    slider.getProperties().set ("bipolar", bipolar);
    if (auto* parameter = tree.getParameter (paramId))
        slider.setDoubleClickReturnValue (true, parameter->convertFrom0to1 (parameter->getDefaultValue()));
    slider.setPopupMenuEnabled (false);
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

    const auto d = juce::roundToInt ((float)juce::jmin (r.getWidth(), r.getHeight()) * knobScale);
    slider.setBounds ((getWidth() - d) / 2, r.getY() + (r.getHeight() - d) / 2, d, d);
}

void Knob::paint (juce::Graphics& g)
{
    g.setColour (Theme::textMuted);
    g.setFont (Theme::font (11.5f, true).withExtraKerningFactor (0.16f));
    g.drawText (label, juce::Rectangle<int> (0, 0, getWidth(), juce::jmin (22, getHeight())),
                juce::Justification::centred, true);

    const auto text = slider.getTextFromValue (slider.getValue());
    const auto va = valueArea.toFloat();
    const bool hot = slider.isMouseOverOrDragging();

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
        const auto s = slider.getBounds();
        const juce::Rectangle<int> markers (s.getX(), s.getBottom() - 14, s.getWidth(), 14);
        g.setFont (Theme::font (10.0f, true).withExtraKerningFactor (0.2f));
        g.setColour (Theme::cool.withAlpha ((juce::uint8)0xD9));
        g.drawText ("LP", markers, juce::Justification::centredLeft);
        g.setColour (Theme::accent.withAlpha ((juce::uint8)0xD9));
        g.drawText ("HP", markers, juce::Justification::centredRight);
    }
}

//==============================================================================
// LevelMeter

LevelMeter::LevelMeter() = default;
LevelMeter::~LevelMeter() = default;

void LevelMeter::push (float left, float right)
{
    applyBallistics (0, left);
    applyBallistics (1, right);
    repaint();
}

void LevelMeter::applyBallistics (int channel, float peak)
{
    const auto d = peak > 0.0f ? juce::jmax (20.0f * std::log10 (peak), -60.0f) : -60.0f;

    // Instant rise, then 1.2 dB per tick (about 36 dB/s at 30 ticks a second).
    auto& level = levelDb[channel];
    level = level < d ? d : juce::jmax (level - 1.2f, -60.0f);

    // A new peak stands for 45 ticks (about 1.5 s), then falls 0.8 dB per tick.
    auto& mark = peakDb[channel];
    auto& hold = holdTicks[channel];
    if (d >= mark)
    {
        mark = d;
        hold = 45;
    }
    else
    {
        const auto before = hold;
        hold = juce::jmax (before - 1, 0);
        if (before <= 1)
            mark = juce::jmax (mark - 0.8f, -60.0f);
    }
}

void LevelMeter::paint (juce::Graphics& g)
{
    const auto W = (float)getWidth();
    const auto H = (float)getHeight();
    drawPanel (g, {0.0f, 0.0f, W, H}, 4.0f);

    g.setFont (Theme::font (10.0f, true).withExtraKerningFactor (0.12f));
    juce::Rectangle<float> r (8.0f, 10.0f, juce::jmax (W - 16.0f, 0.0f), juce::jmax (H - 20.0f, 0.0f));
    g.setColour (Theme::textMuted);
    g.drawText ("OUT", r.removeFromTop (14.0f), juce::Justification::centred, true);

    r.removeFromTop (4.0f);
    const auto readout = r.removeFromBottom (14.0f);
    const auto yTop = r.getY();
    const auto barH = r.getHeight();
    const auto yBot = yTop + barH;
    const auto cw = (r.getWidth() - 4.0f) / 2.0f;
    const auto yOf = [yBot, barH] (float dB) { return yBot - barH * (dB + 60.0f) / 66.0f; };

    // Hot at 0 dB, violet by -9 dB, cyan from -30 dB down.
    juce::ColourGradient ramp;
    ramp.addColour (0.0, Theme::meterHigh);
    ramp.addColour (0.3, Theme::meterMid);
    ramp.addColour (1.0, Theme::meterLow);
    const auto y0 = yOf (0.0f);
    const auto y30 = yOf (-30.0f);

    const float columnX[2] = {8.0f, 8.0f + cw + 4.0f};
    for (int c = 0; c < 2; ++c)
    {
        const auto x = columnX[c];
        const auto level = levelDb[c];
        const auto yL = yOf (level);

        for (auto segY = yBot - 3.0f; segY >= yTop; segY -= 4.5f)
        {
            const juce::Rectangle<float> segment (x, segY, cw, 3.0f);
            if (level > -59.9f && segY >= yL)
            {
                const auto colour =
                    ramp.getColourAtPosition (juce::jlimit (0.0, 1.0, (double)((segY - y0) / (y30 - y0))));
                g.setColour (colour.withAlpha ((juce::uint8)0x40));
                g.fillRect (segment.expanded (1.0f, 0.5f));
                g.setColour (colour);
            }
            else
            {
                g.setColour (Theme::grid);
            }
            g.fillRect (segment);
        }

        if (peakDb[c] > -59.9f)
        {
            g.setColour (peakDb[c] > -0.1f ? Theme::meterHigh : Theme::text.withAlpha ((juce::uint8)0xCC));
            g.fillRect (juce::Rectangle<float> (x, yOf (peakDb[c]), cw, 1.5f));
        }
    }

    g.setColour (Theme::textMuted.withAlpha ((juce::uint8)0x99));
    g.fillRect (juce::Rectangle<float> (5.0f, std::trunc (y0), 3.0f, 1.0f));

    const auto m = juce::jmax (peakDb[0], peakDb[1]);
    g.setColour (m > -0.1f ? Theme::meterHigh : Theme::textMuted);
    g.setFont (Theme::mono (10.0f, true));
    g.drawText (m <= -59.9f ? juce::String ("-inf") : juce::String (m, 1), readout, juce::Justification::centred, true);
}

//==============================================================================
// FilterDisplay

FilterDisplay::FilterDisplay (CorvaneProcessor& processorToUse) : processor (processorToUse)
{
    setOpaque (false);
    // A first snapshot now, so that a paint before the first tick shows the real curve.
    refreshIfChanged();
}

FilterDisplay::~FilterDisplay() = default;

void FilterDisplay::refreshIfChanged()
{
    auto& tree = processor.parameters;
    const float now[] = {tree.getRawParameterValue ("filter")->load(), tree.getRawParameterValue ("resonance")->load(),
                         tree.getRawParameterValue ("delay")->load(), tree.getRawParameterValue ("delayTime")->load(),
                         tree.getRawParameterValue ("reverb")->load()};

    if (now[0] == lastFilter && now[1] == lastResonance && now[2] == lastDelay && now[3] == lastDelayTime &&
        now[4] == lastReverb)
        return;

    lastFilter = now[0];
    lastResonance = now[1];
    lastDelay = now[2];
    lastDelayTime = now[3];
    lastReverb = now[4];
    repaint();
}

// The analog prototype of the filter's two sections, dry and filtered magnitudes added
// by the crossfade: independent of the sample rate.
float FilterDisplay::magnitudeDb (float frequency) const
{
    const bool highPass = FilterLaws::isHighPass (lastFilter);
    const auto q = FilterLaws::secondSectionQuality (lastResonance);
    const auto comp = FilterLaws::resonanceCompensation (q);
    const auto mix = FilterLaws::mix (lastFilter);

    const auto w = frequency / FilterLaws::cutoffHz (lastFilter);
    const auto num = highPass ? w * w : 1.0f;
    const auto section = [w, num] (float quality)
    { return num / std::sqrt ((1.0f - w * w) * (1.0f - w * w) + (w / quality) * (w / quality)); };

    const auto magnitude = mix * comp * section (FilterLaws::firstSectionQuality) * section (q) + (1.0f - mix);
    return magnitude > 0.0f ? juce::jmax (20.0f * std::log10 (magnitude), -60.0f) : -60.0f;
}

void FilterDisplay::paint (juce::Graphics& g)
{
    const auto W = (float)getWidth();
    const auto H = (float)getHeight();
    drawPanel (g, {0.0f, 0.0f, W, H}, 4.0f);
    g.setFont (Theme::mono (9.5f, false));

    const auto pw = juce::jmax (W - 28.0f, 0.0f);
    const auto ph = juce::jmax (H - 56.0f, 0.0f);
    const auto top = 30.0f;
    const auto bottom = top + ph;
    const auto right = 14.0f + pw;
    // 20 Hz ... 20 kHz across, +24 dB ... -48 dB down.
    const auto xOf = [pw] (float f) { return 14.0f + pw * std::log (f / 20.0f) / std::log (1000.0f); };
    const auto yOf = [ph, top] (float dB) { return top + ph * (24.0f - dB) / 72.0f; };

    for (const auto f : {50, 100, 200, 500, 1000, 2000, 5000, 10000})
    {
        const bool major = f == 100 || f == 1000 || f == 10000;
        const auto x = xOf ((float)f);
        g.setColour (major ? Theme::grid.brighter (0.35f) : Theme::grid);
        if (ph > 0.0f)
            g.fillRect (juce::Rectangle<float> (std::trunc (x), top, 1.0f, ph));
        if (major)
        {
            g.setColour (Theme::textDim);
            g.drawText (f < 1000 ? juce::String (f) : juce::String (f / 1000) + "k",
                        juce::Rectangle<float> (x - 20.0f, bottom + 2.0f, 40.0f, 12.0f), juce::Justification::centred,
                        true);
        }
    }

    for (const auto dB : {12, 0, -12, -24, -36})
    {
        const auto y = yOf ((float)dB);
        g.setColour (dB == 0 ? Theme::accent.withAlpha ((juce::uint8)0x40) : Theme::grid);
        if (pw > 0.0f)
            g.fillRect (juce::Rectangle<float> (14.0f, std::trunc (y), pw, 1.0f));
        g.setColour (Theme::textDim);
        g.drawText (dB > 0 ? "+" + juce::String (dB) : juce::String (dB),
                    juce::Rectangle<float> (17.0f, y - 12.0f, 30.0f, 11.0f), juce::Justification::left, true);
    }

    const auto c = lastFilter;
    const bool active = std::abs (c) >= 0.01f;
    const auto colour = !active ? Theme::textMuted : (FilterLaws::isHighPass (c) ? Theme::accent : Theme::cool);

    // One point every 2 px.
    const auto n = (int)pw / 2;
    if (n >= 1)
    {
        juce::Path curve;
        for (int i = 0; i <= n; ++i)
        {
            const auto t = (float)i / (float)n;
            const auto x = 14.0f + pw * (float)i / (float)n;
            const auto f = 20.0f * std::pow (1000.0f, t);
            const auto y = juce::jmin (bottom, yOf (juce::jlimit (-60.0f, 30.0f, magnitudeDb (f))));
            if (i == 0)
                curve.startNewSubPath (x, y);
            else
                curve.lineTo (x, y);
        }

        auto fill = curve;
        fill.lineTo (right, bottom);
        fill.lineTo (14.0f, bottom);
        fill.closeSubPath();
        g.setGradientFill (juce::ColourGradient (colour.withAlpha ((juce::uint8)0x38), 0.0f, top,
                                                 colour.withAlpha ((juce::uint8)0), 0.0f, bottom, false));
        g.fillPath (fill);

        const juce::Graphics::ScopedSaveState clipToPlot (g);
        g.reduceClipRegion (14, 30, juce::roundToInt (pw), juce::roundToInt (ph));
        Theme::strokeGlow (g, curve, colour, 1.8f, juce::PathStrokeType::rounded);

        if (active)
        {
            const auto fc = FilterLaws::cutoffHz (c);
            const auto q = FilterLaws::secondSectionQuality (lastResonance);
            const auto mix = FilterLaws::mix (c);
            const auto atCutoff =
                mix * FilterLaws::resonanceCompensation (q) * FilterLaws::firstSectionQuality * q + (1.0f - mix);
            const auto xc = xOf (fc);
            const auto yc = juce::jmin (bottom, yOf (juce::jmax (20.0f * std::log10 (atCutoff), -60.0f)));

            juce::Path marker, dashed;
            marker.startNewSubPath (xc, top);
            marker.lineTo (xc, bottom);
            const float dashes[] = {3.0f, 4.0f};
            juce::PathStrokeType (1.0f).createDashedStroke (dashed, marker, dashes, 2);
            g.setColour (colour.withAlpha ((juce::uint8)0x73));
            g.fillPath (dashed);

            g.setColour (colour.withAlpha ((juce::uint8)0x40));
            g.fillEllipse (xc - 8.0f, yc - 8.0f, 16.0f, 16.0f);
            g.setColour (colour);
            g.drawEllipse (xc - 5.0f, yc - 5.0f, 10.0f, 10.0f, 1.5f);
            g.setColour (juce::Colours::white);
            g.fillEllipse (xc - 2.0f, yc - 2.0f, 4.0f, 4.0f);
        }
    }

    auto row = juce::Rectangle<float> (14.0f, 8.0f, pw, juce::jmin (juce::jmax (H - 16.0f, 0.0f), 18.0f));

    g.setFont (Theme::font (11.0f, true).withExtraKerningFactor (0.12f));
    g.setColour (Theme::textMuted);
    g.drawText ("FILTER", row.removeFromLeft (52.0f), juce::Justification::centredLeft, true);

    g.setFont (Theme::mono (12.0f, true));
    g.setColour (colour);
    const auto status = active ? processor.parameters.getParameter ("filter")->getCurrentValueAsText() : "BYPASS";
    g.drawText (status, row.removeFromLeft (110.0f), juce::Justification::centredLeft, true);

    // Chips are laid from the right end of the row leftwards.
    const auto chipFont = Theme::mono (11.0f, true);
    const auto drawChip = [&g, &row, &chipFont] (const juce::String& label, const juce::String& value, bool lit)
    {
        const auto text = label + "  " + value;
        const auto chip = row.removeFromRight (textWidth (chipFont, text) + 22.0f).reduced (0.0f, 1.0f);
        row.removeFromRight (8.0f);

        g.setColour (lit ? Theme::accent.withAlpha ((juce::uint8)0x1A) : Theme::bg.withAlpha ((juce::uint8)0x99));
        g.fillRoundedRectangle (chip, 2.0f);
        g.setColour (lit ? Theme::accent.withAlpha ((juce::uint8)0xB2) : Theme::stroke);
        g.drawRoundedRectangle (chip.reduced (0.5f), 2.0f, 1.0f);
        g.setColour (lit ? Theme::accentBright : Theme::textMuted);
        g.setFont (chipFont);
        g.drawText (text, chip, juce::Justification::centred, true);
    };

    const auto divisionIndex = juce::jlimit (0, 3, (int)lastDelayTime);
    drawChip ("VERB", percentText (lastReverb), lastReverb > 0.005f);
    drawChip ("DLY", CorvaneProcessor::delayDivisionNames()[divisionIndex] + "  " + percentText (lastDelay),
              lastDelay > 0.005f);
    drawChip ("RES", percentText (lastResonance), false);
}

//==============================================================================
// MainPanel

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
    for (auto* child : std::initializer_list<juce::Component*>{&display, &meter, &filterKnob, &resonanceKnob,
                                                               &delayKnob, &reverbKnob, &outputKnob, &delayTimeBox})
        addAndMakeVisible (child);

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
    const auto q = inner.getWidth() / 4;
    for (auto* knob : {&resonanceKnob, &delayKnob, &reverbKnob, &outputKnob})
    {
        knob->setKnobScale (0.8f);
        knob->setBounds (inner.removeFromLeft (q));
    }

    const auto a = delayKnob.getAccessoryArea();
    delayTimeBox.setBounds (delayKnob.getX() + a.getX() + (a.getWidth() - 84) / 2,
                            delayKnob.getY() + a.getY() + (a.getHeight() - 22) / 2 + 2, 84, 22);
}

void MainPanel::paint (juce::Graphics& g)
{
    const auto W = (float)getWidth();
    const auto H = (float)getHeight();
    const auto h = headerArea.toFloat();

    g.fillAll (Theme::bg);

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
    const auto at = [c] (float radius, float angle)
    { return c + juce::Point<float> (radius * std::sin (angle), -radius * std::cos (angle)); };
    const auto pi = juce::MathConstants<float>::pi;
    for (int k = 0; k <= 10; ++k)
    {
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
    g.drawLine ({at (17.0f / 9.0f, 0.15f * pi), at (119.0f / 18.0f, 0.15f * pi)}, 17.0f / 12.0f);

    g.setColour (Theme::text);
    g.setFont (Theme::font (23.0f, true).withExtraKerningFactor (0.12f));
    const auto tw = juce::jmin (h.getWidth(), 470.0f);
    g.drawText (processor.getName().toUpperCase(),
                juce::Rectangle<float> (h.getX() + 46.0f, h.getY(), juce::jmax (0.0f, tw - 46.0f),
                                        juce::jmax (0.0f, h.getHeight() - 4.0f)),
                juce::Justification::centredLeft, true);

    // The right block: vendor line, then the tempo badge flush right.
    const auto rw = juce::jmin (h.getWidth() - tw, 300.0f);
    const auto x0 = h.getX() + h.getWidth() - rw;
    const auto bw = juce::jmin (rw, 96.0f);
    const juce::Rectangle<float> badge (x0 + rw - bw + (bw - 96.0f) / 2.0f, h.getY() + (h.getHeight() - 26.0f) / 2.0f,
                                        96.0f, 26.0f);
    g.setColour (Theme::bg);
    g.fillRoundedRectangle (badge, 3.0f);
    g.setColour (Theme::accent.withAlpha ((juce::uint8)0x1F));
    g.drawRoundedRectangle (badge.expanded (1.5f), 4.0f, 3.0f);
    g.setColour (Theme::accent.withAlpha ((juce::uint8)0x8C));
    g.drawRoundedRectangle (badge, 3.0f, 1.0f);

    g.setColour (Theme::accentBright);
    g.setFont (Theme::mono (13.0f, true));
    g.drawText (juce::String (shownBpm, 1), badge.withWidth (62.0f), juce::Justification::centredRight);
    g.setColour (Theme::textMuted);
    g.setFont (Theme::font (10.0f, true).withExtraKerningFactor (0.1f));
    g.drawText ("BPM", juce::Rectangle<float> (badge.getX() + 64.0f, badge.getY(), 32.0f, 26.0f),
                juce::Justification::centredLeft);

    g.setFont (Theme::font (12.5f, true).withExtraKerningFactor (0.02f));
    g.drawText (juce::String (vendorName).toLowerCase() + "  /  v" + versionText,
                juce::Rectangle<float> (x0, h.getY(), juce::jmax (0.0f, rw - bw - 14.0f), h.getHeight()),
                juce::Justification::centredRight);

    drawPanel (g, panelArea.toFloat(), 4.0f);

    const auto inner = panelArea.reduced (10, 14).toFloat();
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
    for (const auto* knob : {&delayKnob, &reverbKnob, &outputKnob})
        drawDivider (knob->getX(), 18.0f, 0.14f);
    drawDivider (filterKnob.getRight(), 6.0f, 0.3f);
}

//==============================================================================
// CorvaneEditor

CorvaneEditor::CorvaneEditor (CorvaneProcessor& corvane)
    : juce::AudioProcessorEditor (corvane), panel (corvane), tooltipWindow (this, 700)
{
    setLookAndFeel (&laf);
    addAndMakeVisible (panel);
    panel.setBounds (0, 0, logicalWidth, logicalHeight);
    setResizable (true, true);
    setResizeLimits (615, 360, 1640, 960);
    getConstrainer()->setFixedAspectRatio ((double)logicalWidth / (double)logicalHeight);
    setSize (logicalWidth, logicalHeight);
    startTimer (33);
}

CorvaneEditor::~CorvaneEditor()
{
    stopTimer();
    setLookAndFeel (nullptr);
}

void CorvaneEditor::paint (juce::Graphics& g) { g.fillAll (Theme::bg); }

// The panel keeps its logical bounds: a resize changes one transform and lays out nothing.
void CorvaneEditor::resized()
{
    panel.setTransform (juce::AffineTransform::scale ((float)getWidth() / (float)logicalWidth));
}

void CorvaneEditor::timerCallback()
{
    panel.followParameters();

    // Exchanging with 0 starts a new peak period on the audio side.
    auto& corvane = panel.processor;
    const auto left = corvane.peakLeft.exchange (0.0f);
    const auto right = corvane.peakRight.exchange (0.0f);
    panel.meter.push (left, right);

    panel.display.refreshIfChanged();

    // A host's tempo may drift by tiny amounts; only a real move repaints the header.
    const auto bpm = corvane.hostBpm.load();
    if (std::abs (bpm - panel.shownBpm) > 0.05f)
    {
        panel.shownBpm = bpm;
        panel.repaint (panel.headerArea);
    }
}
