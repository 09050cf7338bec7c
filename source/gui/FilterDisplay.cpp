/*
 * Draws the filter's response curve and a status row. refreshIfChanged reads five raw parameter
 * values, keeps them as the last snapshot and repaints only when one differs. The curve, marker
 * and chips use that snapshot, so they show the values seen at the last refresh. The curve is the
 * analog magnitude of two second-order sections crossfaded with the dry signal. It is plotted on a
 * log axis from 20 Hz to 20 kHz against +24 to -48 dB, with a cutoff marker and chips for reverb,
 * delay and resonance.
 */
#include "gui/FilterDisplay.h"

#include "dsp/FilterLaws.h"
#include "Theme.h"

#include <cmath>

namespace
{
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
} // namespace

FilterDisplay::FilterDisplay (CorvaneProcessor& processorToUse) : processor (processorToUse)
{
    // Not opaque, so the parent is painted beneath it, including around the panel's edges.
    setOpaque (false);
    // A first snapshot now, so that a paint before the first tick shows the real curve.
    refreshIfChanged();
}

FilterDisplay::~FilterDisplay() = default;

bool FilterDisplay::refreshIfChanged()
{
    auto& tree = processor.parameters;
    const float now[] = {tree.getRawParameterValue ("filter")->load(), tree.getRawParameterValue ("resonance")->load(),
                         tree.getRawParameterValue ("delay")->load(), tree.getRawParameterValue ("delayTime")->load(),
                         tree.getRawParameterValue ("reverb")->load()};

    // Values are compared exactly, so any change, however small, repaints; otherwise it returns
    // false and costs only five loads per tick.
    if (now[0] == lastFilter && now[1] == lastResonance && now[2] == lastDelay && now[3] == lastDelayTime &&
        now[4] == lastReverb)
        return false;

    lastFilter = now[0];
    lastResonance = now[1];
    lastDelay = now[2];
    lastDelayTime = now[3];
    lastReverb = now[4];
    repaint();
    return true;
}

// The analog prototype of the filter's two sections, dry and filtered magnitudes added
// by the crossfade: independent of the sample rate.
float FilterDisplay::magnitudeDb (float frequency) const
{
    // w is the frequency over the cutoff. Each section's magnitude is num / sqrt((1 - w^2)^2 + (w
    // / Q)^2), with num 1 for low-pass and w^2 for high-pass. At w = 1 either form reduces to Q.
    const bool highPass = FilterLaws::isHighPass (lastFilter);
    const auto q = FilterLaws::secondSectionQuality (lastResonance);
    const auto comp = FilterLaws::resonanceCompensation (q);
    const auto mix = FilterLaws::mix (lastFilter);

    const auto w = frequency / FilterLaws::cutoffHz (lastFilter);
    const auto num = highPass ? w * w : 1.0f;
    const auto section = [w, num] (float quality)
    { return num / std::sqrt ((1.0f - w * w) * (1.0f - w * w) + (w / quality) * (w / quality)); };

    // Magnitudes, not decibels, are crossfaded: mix times the compensated product of both
    // sections, plus (1 - mix) of the dry unity gain. At mix 0 the curve is flat at 0 dB.
    const auto magnitude = mix * comp * section (FilterLaws::firstSectionQuality) * section (q) + (1.0f - mix);
    // Floored at -60 dB; a non-positive magnitude, where log10 is undefined, also gives -60.
    return magnitude > 0.0f ? juce::jmax (20.0f * std::log10 (magnitude), -60.0f) : -60.0f;
}

void FilterDisplay::paint (juce::Graphics& g)
{
    const auto W = (float)getWidth();
    const auto H = (float)getHeight();
    drawPanel (g, {0.0f, 0.0f, W, H}, 4.0f);
    g.setFont (Theme::mono (9.5f, false));

    // The plot is inset 14 px at each side and runs from 30 px below the top to 26 px above the
    // bottom. Both sizes clamp at 0 on tiny components.
    const auto pw = juce::jmax (W - 28.0f, 0.0f);
    const auto ph = juce::jmax (H - 56.0f, 0.0f);
    const auto top = 30.0f;
    const auto bottom = top + ph;
    const auto right = 14.0f + pw;
    // 20 Hz ... 20 kHz across, +24 dB ... -48 dB down.
    const auto xOf = [pw] (float f) { return 14.0f + pw * std::log (f / 20.0f) / std::log (1000.0f); };
    // 72 dB span ph, so with ph 144, 0 dB lands 48 px below top. For x, 1 kHz gives log(50) /
    // log(1000), about 0.566 of pw.
    const auto yOf = [ph, top] (float dB) { return top + ph * (24.0f - dB) / 72.0f; };

    // Only 100, 1k and 10k are major: brighter, and labelled below the plot, with 10000 / 1000
    // giving 10k.
    for (const auto f : {50, 100, 200, 500, 1000, 2000, 5000, 10000})
    {
        const bool major = f == 100 || f == 1000 || f == 10000;
        const auto x = xOf ((float)f);
        g.setColour (major ? Theme::grid.brighter (0.35f) : Theme::grid);
        // Truncating x puts each 1 px line on whole pixels rather than across two; nothing is
        // drawn when the plot has no height.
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

    // Lines are drawn from +12 to -36 dB, with 0 dB in the accent colour; the +24 and -48 edges
    // get none. Each label sits just above its line.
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
    // Within 0.01 of zero the filter counts as bypassed: the curve is muted and the marker and
    // status value are replaced.
    const bool active = std::abs (c) >= 0.01f;
    const auto colour = !active ? Theme::textMuted : (FilterLaws::isHighPass (c) ? Theme::accent : Theme::cool);

    // One point every 2 px.
    const auto n = (int)pw / 2;
    // n is half the width, one point every 2 px plus the end point. Below 2 px of width no curve
    // or marker is drawn, but the status row still is.
    if (n >= 1)
    {
        juce::Path curve;
        for (int i = 0; i <= n; ++i)
        {
            const auto t = (float)i / (float)n;
            const auto x = 14.0f + pw * (float)i / (float)n;
            // 20 * 1000^t is the inverse of xOf, so the points are evenly spaced across the plot.
            const auto f = 20.0f * std::pow (1000.0f, t);
            // After clamping to -60...+30 dB, anything below -48 dB is pinned to the bottom edge.
            const auto y = juce::jmin (bottom, yOf (juce::jlimit (-60.0f, 30.0f, magnitudeDb (f))));
            if (i == 0)
                curve.startNewSubPath (x, y);
            else
                curve.lineTo (x, y);
        }

        // The fill copies the curve, closes it down to both bottom corners and fades its colour
        // from the top to the bottom.
        auto fill = curve;
        fill.lineTo (right, bottom);
        fill.lineTo (14.0f, bottom);
        fill.closeSubPath();
        g.setGradientFill (juce::ColourGradient (colour.withAlpha ((juce::uint8)0x38), 0.0f, top,
                                                 colour.withAlpha ((juce::uint8)0), 0.0f, bottom, false));
        g.fillPath (fill);

        // The clip is restored when clipToPlot leaves this scope, so the status row below is not
        // clipped; it also bounds the marker.
        const juce::Graphics::ScopedSaveState clipToPlot (g);
        g.reduceClipRegion (14, 30, juce::roundToInt (pw), juce::roundToInt (ph));
        Theme::strokeGlow (g, curve, colour, 1.8f, juce::PathStrokeType::rounded);

        if (active)
        {
            const auto fc = FilterLaws::cutoffHz (c);
            const auto q = FilterLaws::secondSectionQuality (lastResonance);
            const auto mix = FilterLaws::mix (c);
            // At w = 1 each section's magnitude equals its quality, so this is the curve's own
            // value there and the marker sits on the curve.
            const auto atCutoff =
                mix * FilterLaws::resonanceCompensation (q) * FilterLaws::firstSectionQuality * q + (1.0f - mix);
            const auto xc = xOf (fc);
            const auto yc = juce::jmin (bottom, yOf (juce::jmax (20.0f * std::log10 (atCutoff), -60.0f)));

            juce::Path marker, dashed;
            marker.startNewSubPath (xc, top);
            marker.lineTo (xc, bottom);
            const float dashes[] = {3.0f, 4.0f};
            // The vertical marker becomes dashes of 3 px on and 4 px off.
            juce::PathStrokeType (1.0f).createDashedStroke (dashed, marker, dashes, 2);
            g.setColour (colour.withAlpha ((juce::uint8)0x73));
            g.fillPath (dashed);

            g.setColour (colour.withAlpha ((juce::uint8)0x40));
            // A 16 px glow, a 10 px ring and a 4 px white dot, all centred on the cutoff point.
            g.fillEllipse (xc - 8.0f, yc - 8.0f, 16.0f, 16.0f);
            g.setColour (colour);
            g.drawEllipse (xc - 5.0f, yc - 5.0f, 10.0f, 10.0f, 1.5f);
            g.setColour (juce::Colours::white);
            g.fillEllipse (xc - 2.0f, yc - 2.0f, 4.0f, 4.0f);
        }
    }

    // The header row starts 8 px down and is at most 18 px tall, shrinking on short components.
    auto row = juce::Rectangle<float> (14.0f, 8.0f, pw, juce::jmin (juce::jmax (H - 16.0f, 0.0f), 18.0f));

    g.setFont (Theme::font (11.0f, true).withExtraKerningFactor (0.12f));
    g.setColour (Theme::textMuted);
    // The label and status take the row from the left, 52 and then 110 px; the chips take what
    // remains from the right.
    g.drawText ("FILTER", row.removeFromLeft (52.0f), juce::Justification::centredLeft, true);

    g.setFont (Theme::mono (12.0f, true));
    g.setColour (colour);
    // Unlike the rest, the status text is read from the parameter at paint time, not from the
    // snapshot.
    const auto status = active ? processor.parameters.getParameter ("filter")->getCurrentValueAsText() : "BYPASS";
    g.drawText (status, row.removeFromLeft (110.0f), juce::Justification::centredLeft, true);

    // Chips are laid from the right end of the row leftwards.
    const auto chipFont = Theme::mono (11.0f, true);
    const auto drawChip = [&g, &row, &chipFont] (const juce::String& label, const juce::String& value, bool lit)
    {
        const auto text = label + "  " + value;
        // Each chip is its text's width plus 22 px, taken from the row's right end with an 8 px
        // gap after it. The first call is therefore rightmost: VERB, then DLY, then RES to their
        // left.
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

    // The delay time's raw value is truncated and clamped to 0...3 to index the division names.
    const auto divisionIndex = juce::jlimit (0, 3, (int)lastDelayTime);
    drawChip ("VERB", percentText (lastReverb), lastReverb > 0.005f);
    drawChip ("DLY", CorvaneProcessor::delayDivisionNames()[divisionIndex] + "  " + percentText (lastDelay),
              lastDelay > 0.005f);
    // The resonance chip is never lit.
    drawChip ("RES", percentText (lastResonance), false);
}
