#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

// Checks on a saved-state document before and after JUCE reads it: what JUCE's reader
// accepts can still crash it or put values into the parameters that they can't hold.
namespace StateDocumentGuards
{
    // JUCE's XML parser recurses once per nesting level, so a few tens of thousands of
    // levels overflow the stack of the host's thread. Nesting can't exceed the number of
    // elements, which is easy to count without parsing: our document has seven.
    constexpr int mostElements = 256;

    // Whether JUCE's XML reader can safely be given this XML text. It can't when the
    // text is not valid UTF-8 (it reads past the end), has elements enough to nest deep
    // (stack overflow), or holds a processing instruction ("<?...?>") other than the
    // leading XML declaration, on which it can loop for ever. Counted without parsing,
    // so that no way of writing a document can hide anything from the count: text that
    // merely looks like an element counts as one.
    bool textIsSafeToRead (const char* text, int length);

    // The same for a saved-state block: the XML text inside the binary envelope.
    bool documentIsSafeToRead (const void* data, int sizeInBytes);

    // XML allows an attribute once per element; JUCE's reader takes a repeated one, and
    // its value tree then holds the name twice and saves something else than it read.
    // Such a document is not well-formed XML and is refused like any other.
    bool attributesAreUnique (const juce::XmlElement& element);

    // A "value" that reads as NaN ("nan") would pass through the range limits into a
    // parameter and on into the audio: it is read as a text without a number, 0.
    void readNaNValuesAsZero (juce::ValueTree& state);

    // The parameters use the first child with their id; a later child with the same id
    // is dropped, or it would sit in the tree unconnected and the next save would not
    // reproduce the document it came from.
    void dropRepeatedIds (juce::ValueTree& state);
} // namespace StateDocumentGuards
