#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The logo and the title, which the panel's backdrop draws, as a place to click: it draws
// nothing itself, so the panel looks as it always did, and shows a pointing hand and a tip.
// A press of any button asks for the presets menu.
class TitleHotspot : public juce::Component, public juce::SettableTooltipClient
{
public:
    TitleHotspot();

    std::function<void()> onPress;

    void mouseDown (const juce::MouseEvent& event) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TitleHotspot)
};
