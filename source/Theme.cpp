/*
 * Builds fonts from the default typefaces, strokes a path as a glow, and paints the shared panel
 * background: fill, frame, top light and corner brackets, in that order, each over the last.
 */
#include "Theme.h"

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
    // Widest and faintest first, so each narrower stroke covers the middle of the one before; for
    // width 2 the strokes are 10, 5.2 and 2 wide.
    strokeIn (colour.withAlpha ((juce::uint8)0x12), 5.0f * width);
    strokeIn (colour.withAlpha ((juce::uint8)0x29), 2.6f * width);
    strokeIn (colour, width);
}

void drawPanel (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize)
{
    const auto x = area.getX();
    const auto y = area.getY();
    const auto w = area.getWidth();
    const auto h = area.getHeight();

    // Top to bottom, lighter to darker panel colour, both translucent.
    g.setGradientFill (juce::ColourGradient (Theme::panelLight.withAlpha ((juce::uint8)0xD9), x, y,
                                             Theme::panel.withAlpha ((juce::uint8)0xE6), x, y + h, false));
    g.fillRoundedRectangle (area, cornerSize);

    // Inset by half a pixel so the 1 px frame, stroked centred on this outline, stays inside area.
    const auto frame = area.reduced (0.5f);
    g.setColour (Theme::stroke);
    g.drawRoundedRectangle (frame, cornerSize, 1.0f);

    // A 1 px light along the top edge, brightest in the middle, clear of the corners.
    if (w > 8.0f)
    {
        // Clear at both ends, accent at the midpoint, filled 4 px in from each side.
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
    // One subpath per corner, from arm end through the corner to arm end; a 50 px tall panel gets
    // 10 px arms, and a 100 px one is capped at 14.
    corner (left + L, top, left, top, left, top + L);
    corner (right - L, top, right, top, right, top + L);
    corner (left + L, bottom, left, bottom, left, bottom - L);
    corner (right - L, bottom, right, bottom, right, bottom - L);

    // A wide faint stroke under a narrow bright one gives the brackets a glow.
    g.setColour (Theme::accent.withAlpha ((juce::uint8)0x1F));
    g.strokePath (brackets, juce::PathStrokeType (4.0f));
    g.setColour (Theme::accent.withAlpha ((juce::uint8)0xBF));
    g.strokePath (brackets, juce::PathStrokeType (1.5f));
}
