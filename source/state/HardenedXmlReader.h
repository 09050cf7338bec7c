#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

// Reads XML text that comes from outside (a host's project, a preset file, the clipboard)
// with expat, a parser made and fuzzed for hostile input: each document is parsed once, in
// time linear in its size, without recursion, and anything beyond plain elements and
// attributes is refused. JUCE's own XML reader never sees such text: its entity expansion
// recurses without bound and its duplicate-attribute check is quadratic.
class HardenedXmlReader
{
public:
    // Far above anything our documents hold (a saved state is about 330 bytes, seven
    // elements and 13 attributes of at most 20 characters each; a preset file adds a few
    // lines of text), far below what costs a host a noticeable moment to read. JUCE keeps
    // every attribute name in one sorted table shared by the whole library, where each new
    // name costs a move of the names after it: names are limited per document too.
    static constexpr size_t mostTextBytes = 1 << 20;
    static constexpr int mostElements = 256;
    static constexpr int mostAttributesPerElement = 256;
    static constexpr int mostAttributes = 4096;
    static constexpr size_t mostAttributeValueBytes = 16 * 1024;

    // The document's root element with its attributes (in document order) and child
    // elements, or null when the text is refused: it is not well-formed XML in UTF-8
    // (whatever its declaration says), or it has a DOCTYPE (so no entity of its own), a
    // processing instruction, or more than the limits above. The five predefined entities
    // and character references are read; text and comments between elements are skipped,
    // because our documents keep everything in attributes.
    static std::unique_ptr<juce::XmlElement> parse (const char* text, size_t length);
};
