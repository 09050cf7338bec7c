#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <cstddef>

// Turns a saved state from outside (a host's project, a preset, the clipboard) into the tree
// the parameters load, or refuses it. Every way a state reaches the plug-in comes through
// here, so whatever one format refuses, every other refuses too.
class StateDocumentReader
{
public:
    // stateType: the root element's tag, matched ignoring case as hosts have always seen it;
    // the tree read is of this type as spelt here, whatever the document's case.
    explicit StateDocumentReader (const juce::Identifier& stateType) : type (stateType) {}

    // A document in JUCE's binary envelope, as every format saves it: the bytes "VC2!", the
    // XML text's length as a little-endian 32-bit number, the text. A length beyond the
    // bytes given reads what is there; the text ends at its first 0 byte.
    juce::ValueTree readBinary (const void* data, size_t sizeInBytes) const;

    // The XML text alone.
    juce::ValueTree readText (const char* text, size_t length) const;

    // An element some other document carried (a preset file's state), already read.
    juce::ValueTree readElement (const juce::XmlElement& element) const;

    // Each gives an invalid tree when the document is refused.

private:
    juce::Identifier type;
};
