#pragma once

#include "gui/EditorPrompt.h"
#include "gui/FolderOpener.h"
#include "PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The editor's presets menu: the factory bank by its presets' first tags, the user's presets,
// saving the settings as a preset (named in the editor's prompt), the presets folder, and the
// settings copied to and pasted from the clipboard as text. Loading anything is a state load
// the processor checks, so whatever a host's state load refuses, the menu refuses too, with a
// word in the prompt and nothing changed.
class PresetMenu
{
public:
    enum Item
    {
        savePreset = 901,
        openPresetsFolder,
        copyState,
        pasteState,
        // Factory presets by their index from 1; the user's presets in the menu's order from
        // firstUserPreset.
        firstUserPreset = 1001,
    };

    PresetMenu (CorvaneProcessor& processor, EditorPrompt& prompt);

    // The menu as things stand: the user's folder is read each time.
    juce::PopupMenu build();
    // Shows the menu beside screenArea, at target's scale; the choice is carried out when made,
    // unless target has gone by then.
    void showFor (juce::Component& target, juce::Rectangle<int> screenArea);
    // Carries out an item of the last menu built.
    void choose (int itemId);

private:
    void load (const juce::ValueTree& state, const juce::String& name, const format_core::PresetIdentity& preset);
    void askNameAndSave();
    void save (const juce::String& name, bool replacing);
    void openFolder();
    void copySettings();
    void pasteSettings();

    CorvaneProcessor& processor;
    EditorPrompt& prompt;
    const FolderOpener folderOpener;
    // The user's presets as the last menu listed them.
    std::vector<juce::File> listedUserPresets;
    // What a new preset is named unless the user says otherwise: the last one loaded or saved.
    juce::String lastPresetName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetMenu)
};
