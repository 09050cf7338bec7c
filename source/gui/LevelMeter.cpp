/*
 * Turns one linear peak per channel per push into a falling bar level and a held peak mark, both
 * in dB floored at -60, and paints them. push snapshots the four values, runs the ballistics on
 * each channel and repaints only when a level or a mark changed. paint reads the same arrays, so
 * everything drawn follows from the pushes alone.
 */
#include "gui/LevelMeter.h"

#include "Theme.h"

#include <cmath>
#include <utility>

LevelMeter::LevelMeter() = default;
LevelMeter::~LevelMeter() = default;

bool LevelMeter::push (float left, float right)
{
    const auto levelsBefore = std::make_pair (levelDb[0], levelDb[1]);
    const auto peaksBefore = std::make_pair (peakDb[0], peakDb[1]);
    applyBallistics (0, left);
    applyBallistics (1, right);

    // The picture is the levels and the marks (the hold count shows nothing): a meter at
    // rest, or holding, costs no repaint.
    const auto moved =
        levelsBefore != std::make_pair (levelDb[0], levelDb[1]) || peaksBefore != std::make_pair (peakDb[0], peakDb[1]);
    if (moved)
        repaint();
    return moved;
}

void LevelMeter::applyBallistics (int channel, float peak)
{
    // Zero, negative and anything under -60 dB all land on -60; for example, a peak of 0.5 gives
    // about -6.0 dB.
    const auto d = peak > 0.0f ? juce::jmax (20.0f * std::log10 (peak), -60.0f) : -60.0f;

    // Instant rise, then 1.2 dB per tick (about 36 dB/s at 30 ticks a second).
    auto& level = levelDb[channel];
    // A louder reading replaces the level at once; otherwise the level drops 1.2 dB, stopping at
    // -60.
    level = level < d ? d : juce::jmax (level - 1.2f, -60.0f);

    // A new peak stands for 45 ticks (about 1.5 s), then falls 0.8 dB per tick.
    auto& mark = peakDb[channel];
    auto& hold = holdTicks[channel];
    // An equal reading counts as a new peak too, so steady input, silence at -60 included, keeps
    // re-arming the hold.
    if (d >= mark)
    {
        mark = d;
        hold = 45;
    }
    else
    {
        const auto before = hold;
        hold = juce::jmax (before - 1, 0);
        // The fall starts on the tick that takes the hold from 1 to 0, the 45th after the peak,
        // and repeats on every later tick while the hold stays at 0.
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
    // Two columns share the width, with a 4 px gap between them.
    const auto cw = (r.getWidth() - 4.0f) / 2.0f;
    // Maps -60 dB to the bar's bottom and +6 dB to its top, 66 dB over barH, so 0 dB sits 6/66 of
    // the height below the top.
    const auto yOf = [yBot, barH] (float dB) { return yBot - barH * (dB + 60.0f) / 66.0f; };

    // Hot at 0 dB, violet by -9 dB, cyan from -30 dB down.
    juce::ColourGradient ramp;
    ramp.addColour (0.0, Theme::meterHigh);
    ramp.addColour (0.3, Theme::meterMid);
    ramp.addColour (1.0, Theme::meterLow);
    const auto y0 = yOf (0.0f);
    // The ramp runs from position 0 on the 0 dB line to 1 on the -30 dB line, so 0.3 is -9 dB;
    // segments above 0 dB clamp to the hot end and those below -30 dB to the cool end.
    const auto y30 = yOf (-30.0f);

    const float columnX[2] = {8.0f, 8.0f + cw + 4.0f};
    for (int c = 0; c < 2; ++c)
    {
        const auto x = columnX[c];
        const auto level = levelDb[c];
        const auto yL = yOf (level);

        // Segments are 3 px tall on a 4.5 px pitch, stacked upward from 3 px above the bottom
        // until the next one would start above the top.
        for (auto segY = yBot - 3.0f; segY >= yTop; segY -= 4.5f)
        {
            const juce::Rectangle<float> segment (x, segY, cw, 3.0f);
            // A segment is lit when its top is at or below the level's y; a level at the floor
            // lights none.
            if (level > -59.9f && segY >= yL)
            {
                const auto colour =
                    ramp.getColourAtPosition (juce::jlimit (0.0, 1.0, (double)((segY - y0) / (y30 - y0))));
                // A faint, slightly larger copy under each lit segment gives it a glow.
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
            // A mark above -0.1 dB turns the hot colour; a mark at the floor is not drawn at all.
            g.setColour (peakDb[c] > -0.1f ? Theme::meterHigh : Theme::text.withAlpha ((juce::uint8)0xCC));
            g.fillRect (juce::Rectangle<float> (x, yOf (peakDb[c]), cw, 1.5f));
        }
    }

    g.setColour (Theme::textMuted.withAlpha ((juce::uint8)0x99));
    // A small tick left of the columns marks 0 dB, snapped to a whole pixel row.
    g.fillRect (juce::Rectangle<float> (5.0f, std::trunc (y0), 3.0f, 1.0f));

    // The readout shows the higher of the two held marks to one decimal, or -inf at the floor.
    const auto m = juce::jmax (peakDb[0], peakDb[1]);
    g.setColour (m > -0.1f ? Theme::meterHigh : Theme::textMuted);
    g.setFont (Theme::mono (10.0f, true));
    g.drawText (m <= -59.9f ? juce::String ("-inf") : juce::String (m, 1), readout, juce::Justification::centred, true);
}
