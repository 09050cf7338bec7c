#pragma once

#include "presets/PresetDocument.h"

#include <juce_core/juce_core.h>

#include <vector>

// The user's own presets: one file each in $XDG_DATA_HOME/corvane/presets (by default
// ~/.local/share/corvane/presets), where hosts' preset browsers find them too.
namespace UserPresets
{
    // The folder, whether or not it exists yet. An XDG_DATA_HOME that is not an absolute path
    // is ignored, as the XDG base directory rules ask.
    juce::File folder();

    // The preset files in the folder and the folders below it (links followed, as
    // folder_walk::FolderWalk walks them), ordered by name. A file still being written is
    // never among them: it has another name until it is complete.
    std::vector<juce::File> files();

    // The file a preset of this name is saved in: the name with every character but letters,
    // digits, spaces and " -_()&+," replaced by "_".
    juce::File fileFor (const juce::String& presetName);

    // Writes the preset to fileFor (its name), replacing a preset of the same name, through a
    // hidden temporary file renamed once it is complete; creates the folder when needed. The
    // result says why when it fails.
    juce::Result save (const PresetDocument& preset);
} // namespace UserPresets
