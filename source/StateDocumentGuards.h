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

    // Whether JUCE's XML reader can safely be given this XML text. It can't when the
    // text is not valid UTF-8 (it reads past the end), nests deeper than deepestNesting
    // (stack overflow), or holds a processing instruction ("<?...?>") inside an element
    // followed by text, on which it loops for ever. Our documents hold none of these;
    // the scan counts conservatively: text it can't make sense of may be refused,
    // never let through.
    bool textIsSafeToRead (const char* text, int length);

    // The same for a saved-state block: the XML text inside the binary envelope.
    bool documentIsSafeToRead (const void* data, int sizeInBytes);

    // A "value" that reads as NaN ("nan") would pass through the range limits into a
    // parameter and on into the audio: it is read as a text without a number, 0.
    void readNaNValuesAsZero (juce::ValueTree& state);

    // The parameters use the first child with their id; a later child with the same id
    // is dropped, or it would sit in the tree unconnected and the next save would not
    // reproduce the document it came from.
    void dropRepeatedIds (juce::ValueTree& state);
} // namespace StateDocumentGuards
