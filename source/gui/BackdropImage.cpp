#include "gui/BackdropImage.h"

void BackdropImage::draw (juce::Graphics& g, juce::Rectangle<int> area, const juce::AffineTransform& layout,
                          const Painter& paintBackdrop)
{
    // The device pixels per unit of g: a host's scale, a display's.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (picture.isNull() || area != pictureArea || scale != pictureScale || layout != pictureLayout)
    {
        // Painted through the same transform as on the device, from the same origin, so every
        // pixel comes out as painting it there would make it.
        picture = juce::Image (juce::Image::RGB, juce::jmax (1, juce::roundToInt ((float)area.getWidth() * scale)),
                               juce::jmax (1, juce::roundToInt ((float)area.getHeight() * scale)), false);
        juce::Graphics onPicture (picture);
        onPicture.addTransform (juce::AffineTransform::scale (scale));
        paintBackdrop (onPicture);
        pictureArea = area;
        pictureScale = scale;
        pictureLayout = layout;
    }

    if (scale == 1.0f)
        g.drawImageAt (picture, 0, 0);
    else
        g.drawImageTransformed (picture, juce::AffineTransform::scale (1.0f / scale));
}
