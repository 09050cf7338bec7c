#include "gui/HoverTooltip.h"

namespace
{
    // Further than this from where it came to rest, the pointer is on the move (TooltipWindow's
    // own figure).
    constexpr int restingDistance = 12;
    // How long a shown tip waits, after the pointer left its control, for another control.
    constexpr int leaveGraceMilliseconds = 50;

    juce::String tipOf (juce::Component* component)
    {
        if (auto* client = dynamic_cast<juce::TooltipClient*> (component))
            if (!component->isCurrentlyBlockedByAnotherModalComponent())
                return client->getTooltip();
        return {};
    }
} // namespace

HoverTooltip::HoverTooltip (juce::Component& ownerToServe, int delayMilliseconds)
    : juce::Component ("tooltip"), owner (ownerToServe), delay (delayMilliseconds)
{
    setAlwaysOnTop (true);
    setOpaque (true);
    setAccessible (false);
    // The tip never stands between the pointer and the control under it.
    setInterceptsMouseClicks (false, false);
    owner.addChildComponent (this);
    owner.addMouseListener (this, true);
}

HoverTooltip::~HoverTooltip() { owner.removeMouseListener (this); }

void HoverTooltip::paint (juce::Graphics& g) { getLookAndFeel().drawTooltip (g, tipShowing, getWidth(), getHeight()); }

void HoverTooltip::mouseEnter (const juce::MouseEvent& event)
{
    pointerAt (event.eventComponent, event.getEventRelativeTo (&owner).getPosition());
}

void HoverTooltip::mouseMove (const juce::MouseEvent& event)
{
    pointerAt (event.eventComponent, event.getEventRelativeTo (&owner).getPosition());
}

void HoverTooltip::mouseExit (const juce::MouseEvent& event)
{
    if (event.eventComponent != control.getComponent())
        return;
    control = nullptr;
    // The pointer may be on its way to another control, whose enter comes next and takes the
    // tip over at once: it goes only if none does.
    if (isVisible())
        startTimer (leaveGraceMilliseconds);
    else
        stopTimer();
}

void HoverTooltip::mouseDown (const juce::MouseEvent&)
{
    dismissed = true;
    hide();
}

void HoverTooltip::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails&) { mouseDown (event); }

void HoverTooltip::pointerAt (juce::Component* newControl, juce::Point<int> position)
{
    pointer = position;
    if (newControl != control.getComponent())
    {
        control = newControl;
        dismissed = false;
        restingAt = position;
        // With a tip on show, the next control's follows at once.
        if (isVisible())
        {
            stopTimer();
            const auto tip = tipOf (newControl);
            if (tip.isNotEmpty())
                show (tip, position);
            else
                hide();
            return;
        }
    }
    else if (isVisible() || position.getDistanceFrom (restingAt) <= restingDistance)
        return;

    restingAt = position;
    if (!dismissed && tipOf (control).isNotEmpty())
        startTimer (delay);
    else
        stopTimer();
}

void HoverTooltip::timerCallback()
{
    stopTimer();
    if (control == nullptr)
    {
        hide();
        return;
    }
    const auto tip = tipOf (control);
    if (!dismissed && tip.isNotEmpty() && !juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        show (tip, pointer);
}

void HoverTooltip::show (const juce::String& tip, juce::Point<int> position)
{
    if (tipShowing != tip)
    {
        tipShowing = tip;
        repaint();
    }
    setBounds (getLookAndFeel().getTooltipBounds (tip, position, owner.getLocalBounds()));
    toFront (false);
    setVisible (true);
}

void HoverTooltip::hide()
{
    stopTimer();
    if (!isVisible())
        return;
    tipShowing = {};
    setVisible (false);
}
