#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The tooltips of a component's controls: a control's tip shows once the pointer has rested
// on it for a while, and goes when the pointer moves on, a button is pressed or the wheel
// turns. JUCE's TooltipWindow finds out where the pointer is by asking the X server about
// 18 times a second for as long as it exists, which costs an idle plug-in's host a wake-up
// each time; this one is told by the controls' own mouse events, and costs nothing while
// the pointer is still or elsewhere. It draws and places its tips as TooltipWindow does,
// with the look-and-feel's tooltip drawing.
class HoverTooltip : public juce::Component, private juce::Timer
{
public:
    // Becomes a hidden child of `owner`, above its other children.
    HoverTooltip (juce::Component& owner, int delayMilliseconds);
    ~HoverTooltip() override;

    HoverTooltip (const HoverTooltip&) = delete;
    HoverTooltip& operator= (const HoverTooltip&) = delete;

    // The tip on show, empty while none is.
    const juce::String& getTipShowing() const noexcept { return tipShowing; }

    void paint (juce::Graphics& g) override;

private:
    // The owner's mouse events, its controls' included.
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

    void timerCallback() override;

    // The pointer is over `control` at `position` (in the owner's coordinates).
    void pointerAt (juce::Component* control, juce::Point<int> position);
    void show (const juce::String& tip, juce::Point<int> position);
    void hide();

    juce::Component& owner;
    const int delay;

    juce::Component::SafePointer<juce::Component> control;
    juce::String tipShowing;
    juce::Point<int> pointer;
    // Where the pointer came to rest: moving further than a few pixels starts the wait again.
    juce::Point<int> restingAt;
    // A click or the wheel sent the tip away: it stays away until the pointer is on another control.
    bool dismissed = false;
};
