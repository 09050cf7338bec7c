// The backdrop's picture stands in for painting the backdrop: at every scale a device may have,
// drawing the picture leaves exactly the pixels that painting would have left.

#include "gui/BackdropImage.h"
#include "Theme.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int logicalWidth = 200, logicalHeight = 120;

    // Gradients, antialiased edges and text through a layout transform of 1.3, as the editor's
    // backdrop has them.
    void paintSample (juce::Graphics& g)
    {
        g.fillAll (Theme::bg);
        g.addTransform (juce::AffineTransform::scale (1.3f));
        g.setGradientFill (juce::ColourGradient (Theme::cool.withAlpha ((juce::uint8)0x29), 40.0f, 0.0f,
                                                 Theme::cool.withAlpha ((juce::uint8)0), 120.0f, 0.0f, true));
        g.fillRect (0, 0, 160, 95);
        drawPanel (g, {10.5f, 20.25f, 90.0f, 50.0f}, 4.0f);
        g.setColour (Theme::text);
        g.setFont (Theme::font (13.0f, true));
        g.drawText ("CORVANE 1.0", juce::Rectangle<float> (12.0f, 75.0f, 120.0f, 16.0f),
                    juce::Justification::centredLeft);
    }

    juce::Image render (float deviceScale, bool throughPicture)
    {
        const auto width = juce::roundToInt (logicalWidth * deviceScale);
        const auto height = juce::roundToInt (logicalHeight * deviceScale);
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (deviceScale));
        if (throughPicture)
        {
            BackdropImage backdrop;
            // Twice: made, then reused.
            backdrop.draw (g, {logicalWidth, logicalHeight}, {}, paintSample);
            backdrop.draw (g, {logicalWidth, logicalHeight}, {}, paintSample);
        }
        else
            paintSample (g);
        return image;
    }

    int differingPixels (const juce::Image& a, const juce::Image& b)
    {
        int differing = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                differing += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
        return differing;
    }
} // namespace

TEST (BackdropImage, DrawsTheSamePixelsAsPaintingAtEveryScale)
{
    for (const auto scale : {1.0f, 0.75f, 1.25f, 1.5f, 1.75f, 2.0f, 3.0f})
    {
        const auto painted = render (scale, false);
        const auto drawn = render (scale, true);
        ASSERT_EQ (drawn.getBounds(), painted.getBounds());
        EXPECT_EQ (differingPixels (drawn, painted), 0) << "pixels that differ at a device scale of " << scale;
    }
}
