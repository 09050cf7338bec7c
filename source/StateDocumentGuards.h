#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Checks on a saved-state document before and after JUCE reads it: what JUCE's reader
// accepts can still crash it or put values into the parameters that they can't hold.
namespace StateDocumentGuards
{
    // JUCE's XML parser recurses once per nesting level, so a few tens of thousands of
    // levels overflow the stack of the host's thread. Our document nests two levels;
    // anything deeper than this is no document of ours.
    constexpr int deepestNesting = 64;

    // Whether the XML text in these bytes nests no deeper than deepestNesting. Counts
    // conservatively: text it can't make sense of may count as deeper, never shallower.
    bool nestsShallowly (const void* data, int sizeInBytes);

    // A "value" that reads as NaN ("nan") would pass through the range limits into a
    // parameter and on into the audio: it is read as a text without a number, 0.
    void readNaNValuesAsZero (juce::ValueTree& state);
} // namespace StateDocumentGuards
