#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's palette, fonts and glow stroke: every custom-drawn piece takes its
// look from here. Cyan marks the high-pass side, high values and focus; violet the
// low-pass side and low values. A translucent colour is one of these with its alpha
// byte replaced (withAlpha), never multiplied.
namespace Theme
{
    inline const juce::Colour bg{0xFF05060Bu};
    inline const juce::Colour panel{0xFF0A0D17u};
    inline const juce::Colour panelLight{0xFF10152Au};
    inline const juce::Colour stroke{0xFF1C2542u};
    inline const juce::Colour grid{0xFF141B31u};
    inline const juce::Colour accent{0xFF21E6FFu};
    inline const juce::Colour accentBright{0xFF9CF6FFu};
    inline const juce::Colour cool{0xFFA45CFFu};
    inline const juce::Colour text{0xFFE4F3FFu};
    inline const juce::Colour textMuted{0xFF6F7FA3u};
    inline const juce::Colour textDim{0xFF3A4566u};
    inline const juce::Colour meterLow{0xFF21E6FFu};
    inline const juce::Colour meterMid{0xFFA45CFFu};
    inline const juce::Colour meterHigh{0xFFFF2E88u};

    // The look-and-feel's default sans-serif typeface, "Bold" or "Regular".
    juce::Font font (float size, bool bold);
    // The default monospaced typeface, "Bold" or "Regular".
    juce::Font mono (float size, bool bold);

    // Strokes the path wide and faint, then narrower, then at full colour, so the
    // line glows. Leaves the context's colour at `colour`.
    void strokeGlow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float width,
                     juce::PathStrokeType::EndCapStyle cap);
} // namespace Theme

// The framed background of the knob panel, the filter display and the level meter: a
// translucent gradient, a frame, a light along the top edge and corner brackets.
void drawPanel (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize);
