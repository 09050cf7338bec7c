#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A picture of what a component draws under everything else and never changes between
// layouts, kept at the device's resolution. Drawing it is a copy, where painting it again
// cost the two full-area gradients and everything else under the controls on every repaint.
class BackdropImage
{
public:
    using Painter = std::function<void (juce::Graphics&)>;

    // Draws the picture over `area` (from the origin) into g, first painting it afresh with
    // `paintBackdrop` when the area, the device's scale or `layout` (the transform the
    // backdrop is painted through) changed since the picture was made. `paintBackdrop`
    // paints in the coordinates g has, and must fill the whole area opaquely.
    void draw (juce::Graphics& g, juce::Rectangle<int> area, const juce::AffineTransform& layout,
               const Painter& paintBackdrop);

private:
    juce::Image picture;
    juce::Rectangle<int> pictureArea;
    float pictureScale = 0.0f;
    juce::AffineTransform pictureLayout;
};
