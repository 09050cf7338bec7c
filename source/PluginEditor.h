#pragma once

#include "gui/BackdropImage.h"
#include "gui/EditorPrompt.h"
#include "gui/HoverTooltip.h"
#include "gui/MainPanel.h"
#include "gui/PresetMenu.h"
#include "gui/TickPacer.h"
#include "LookAndFeel.h"
#include "PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <limits>

// The plug-in's editor: one fixed 820 x 480 layout, scaled to the window (which the
// host may resize between 0.75 and 2 times at a fixed aspect ratio), and a timer that
// feeds the meter, the filter display, the controls and the tempo badge: every 33 ms while
// anything moves, slower at rest (TickPacer), not at all while the editor is hidden. The
// title and a right-click on the background open the presets menu.
class CorvaneEditor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    static constexpr int logicalWidth = 820;
    static constexpr int logicalHeight = 480;

    explicit CorvaneEditor (CorvaneProcessor& corvane);
    ~CorvaneEditor() override;

    MainPanel& getPanel() noexcept { return panel; }
    PresetMenu& getPresetMenu() noexcept { return presetMenu; }
    EditorPrompt& getPrompt() noexcept { return prompt; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;
    // A hidden editor shows nothing, so its timer rests until it is shown again.
    void visibilityChanged() override;

    static constexpr int tooltipDelayMilliseconds = 700;
    const HoverTooltip& getTooltip() const noexcept { return tooltip; }

private:
    bool outputLevelMoved();

    CorvaneLookAndFeel laf;
    MainPanel panel;
    EditorPrompt prompt;
    PresetMenu presetMenu;
    HoverTooltip tooltip;
    BackdropImage backdrop;
    TickPacer tickPacer;
    // NaN never equals a level, so the first tick sees it move.
    float shownOutputLevel = std::numeric_limits<float>::quiet_NaN();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneEditor)
};
