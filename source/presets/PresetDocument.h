#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <optional>

// A preset file (.corvanepreset): a saved state with a name, a description, tags and the name
// of whoever made it. Files come from anywhere (shared, downloaded, half-written), so they are
// read by the same reader as saved states: whatever a state load refuses, a preset refuses too.
//
//   <CorvanePreset presetVersion="1" name="..." description="..." tags="delay,dark" creator="...">
//     <CorvaneState stateVersion="1"> <PARAM id="delay" value="0.5"/> ... </CorvaneState>
//   </CorvanePreset>
struct PresetDocument
{
    static constexpr const char* fileExtension = "corvanepreset";

    juce::String name;
    juce::String description;
    juce::StringArray tags;
    juce::String creator;
    // The saved state, as the processor's reader made it.
    juce::ValueTree state;

    // Empty when the text is refused.
    static std::optional<PresetDocument> read (const char* text, size_t length);
    // Empty when the file can't be read or is refused. A preset without a name of its own is
    // named after its file.
    static std::optional<PresetDocument> readFile (const juce::File& file);

    // The file's text. The texts beside the state keep only characters an XML document can
    // hold: a control character typed or pasted into a name (ESC, say) would be written as a
    // reference no reader takes, and the preset could never be read back.
    juce::String toText() const;

    // The text without the characters XML 1.0 does not allow: controls below U+0020 except
    // tab, line feed and carriage return, lone surrogates, U+FFFE and U+FFFF.
    static juce::String keptToDocumentCharacters (const juce::String& text);
};
