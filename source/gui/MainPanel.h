#pragma once

#include "gui/FilterDisplay.h"
#include "gui/Knob.h"
#include "gui/LevelMeter.h"
#include "gui/PolledParameterAttachments.h"
#include "gui/TitleHotspot.h"
#include "PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The editor's content, always laid out at the logical 820 x 480 and scaled by the
// editor. The editor drives its live children and its tempo badge, so they are public.
class MainPanel : public juce::Component
{
public:
    explicit MainPanel (CorvaneProcessor& processor);
    ~MainPanel() override;

    // Editor tick: the knobs and the delay-time box follow their parameters.
    void followParameters();

    // What never changes between layouts: the background, its glows and grid, the logo,
    // title, vendor line and the tempo badge's frame, the knobs' frame and dividers. The
    // editor draws it once per size and scale and keeps the picture.
    void paintBackdrop (juce::Graphics& g) const;
    // The rest of the panel's own drawing: the tempo.
    void paint (juce::Graphics& g) override;
    void resized() override;
    // A right-click on the background asks for the presets menu, as a press on the title does.
    void mouseDown (const juce::MouseEvent& event) override;

    // Where the presets menu is wanted: beside this area of the screen.
    std::function<void (juce::Rectangle<int> screenArea)> onPresetMenuWanted;

    CorvaneProcessor& processor;
    FilterDisplay display;
    LevelMeter meter;
    Knob filterKnob;
    Knob resonanceKnob;
    Knob delayKnob;
    Knob reverbKnob;
    Knob outputKnob;
    juce::ComboBox delayTimeBox;
    std::unique_ptr<PolledComboBoxAttachment> delayTimeAttachment;
    TitleHotspot titleHotspot;
    // The header strip, repainted on its own when the tempo moves.
    juce::Rectangle<int> headerArea;
    juce::Rectangle<int> panelArea;
    // The tempo the badge shows; written by the editor's timer.
    float shownBpm = 0.0f;

private:
    static juce::Font titleFont();
    float titleWidth() const;
    float rightBlockWidth() const;
    juce::Rectangle<float> badgeArea() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainPanel)
};
