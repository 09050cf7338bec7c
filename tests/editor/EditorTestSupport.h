#pragma once

#include "PluginEditor.h"
#include "Theme.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A processor with its editor at the logical size. The editor's own timer is stopped:
// tests run its ticks by hand, so nothing depends on time.
class EditorTest : public ::testing::Test
{
protected:
    EditorTest() : editor (std::make_unique<CorvaneEditor> (processor)) { editor->stopTimer(); }

    MainPanel& panel() { return editor->getPanel(); }

    // A parameter in its own units, set the way a host sets it.
    void setParameter (const juce::String& id, float value)
    {
        auto* parameter = processor.parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    float rawValue (const juce::String& id) { return processor.parameters.getRawParameterValue (id)->load(); }

    void tick() { editor->timerCallback(); }

    juce::Image render() { return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f); }

    CorvaneProcessor processor;
    std::unique_ptr<CorvaneEditor> editor;
};

namespace juce
{
    // JUCE's own step of its message loop on Linux, as hosts' adapters drive it.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// Delivers what JUCE has posted (a text field's change and Return, a button's click).
inline void dispatchPostedMessages()
{
    for (int message = 0; message < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++message)
    {
    }
}

// A mouse event on target as JUCE's mouse source would deliver it.
inline juce::MouseEvent mouseAt (juce::Component& target, juce::Point<float> position, juce::Point<float> downAt,
                                 juce::ModifierKeys mods, int clicks, bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
    return {juce::Desktop::getInstance().getMainMouseSource(),
            position,
            mods,
            juce::MouseInputSource::defaultPressure,
            juce::MouseInputSource::defaultOrientation,
            juce::MouseInputSource::defaultRotation,
            juce::MouseInputSource::defaultTiltX,
            juce::MouseInputSource::defaultTiltY,
            &target,
            &target,
            now,
            downAt,
            now,
            clicks,
            dragged};
}

inline juce::String hex (juce::Colour c) { return c.toDisplayString (false); }

// Compares red, green and blue of one pixel; an opaque fill that covers a whole pixel
// lands exactly, so the default tolerance is 0.
inline ::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected,
                                           int tolerance = 0)
{
    const auto actual = image.getPixelAt (x, y);
    const auto close = [tolerance] (juce::uint8 a, juce::uint8 b) { return std::abs ((int)a - (int)b) <= tolerance; };
    if (close (actual.getRed(), expected.getRed()) && close (actual.getGreen(), expected.getGreen()) &&
        close (actual.getBlue(), expected.getBlue()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << hex (actual) << ", expected "
                                         << hex (expected) << " within " << tolerance;
}

// Records what a component asks to have repainted: JUCE hands every repaint of a
// component (and of its children, in its coordinates) to its cached image first.
// Remove it before painting the component.
class RepaintSpy : public juce::CachedComponentImage
{
public:
    static RepaintSpy& attachTo (juce::Component& component)
    {
        auto* spy = new RepaintSpy();
        component.setCachedComponentImage (spy);
        return *spy;
    }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        wholeComponent = true;
        return false;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.push_back (area);
        return false;
    }
    void releaseResources() override {}

    bool sawArea (juce::Rectangle<int> area) const
    {
        return std::find (areas.begin(), areas.end(), area) != areas.end();
    }
    void clear()
    {
        wholeComponent = false;
        areas.clear();
    }

    bool wholeComponent = false;
    std::vector<juce::Rectangle<int>> areas;
};
