/*
 * Checks a saved state document both before and after it is parsed. Before parsing, the text
 * inside the binary envelope must be strict UTF-8 and hold at most mostElements elements, with no
 * processing instruction beyond an optional leading declaration. After parsing, an element tree
 * with a repeated attribute name anywhere is refused. In the value tree, NaN "value" properties
 * become 0 and children with a repeated "id" are dropped, keeping the first.
 */
#include "StateDocumentGuards.h"

#include <StrictUtf8.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace StateDocumentGuards
{
    namespace
    {
        // The position after the first occurrence of `end` at or after `from`, or `size`.
        int skipPast (const char* text, int size, int from, const char* end)
        {
            const auto length = static_cast<int> (std::strlen (end));
            for (auto i = from; i + length <= size; ++i)
                if (std::memcmp (text + i, end, static_cast<size_t> (length)) == 0)
                    return i + length;
            // With no match, an unterminated declaration skips to the end, leaving no elements to
            // count.
            return size;
        }
    } // namespace

    bool textIsSafeToRead (const char* text, int length)
    {
        if (!clap_adapter::isStrictUtf8 (text, static_cast<size_t> (length)))
            return false;

        auto start = 0;
        while (start < length && juce::CharacterFunctions::isWhitespace (text[start]))
            ++start;
        // Only a declaration at the very start, after whitespace, is skipped; any later "<?" is
        // refused below.
        if (start + 1 < length && text[start] == '<' && text[start + 1] == '?')
            start = skipPast (text, length, start, "?>");

        auto elements = 0;
        for (auto i = start; i + 1 < length; ++i)
        {
            if (text[i] != '<')
                continue;
            const auto next = text[i + 1];
            if (next == '?')
                return false;
            // Closing tags and "<!" forms are not counted, so "<a><b/></a>" counts 2 elements.
            if (next != '/' && next != '!' && ++elements > mostElements)
                return false;
        }
        return true;
    }

    bool documentIsSafeToRead (const void* data, int sizeInBytes)
    {
        // The envelope: "VC2!", the text's length as a little-endian 32-bit number, the
        // text. JUCE reads at most the bytes that are there.
        constexpr int headerBytes = 8;
        // Too short to hold any text: there is nothing here to refuse.
        if (data == nullptr || sizeInBytes <= headerBytes)
            return true;

        const auto* bytes = static_cast<const uint8_t*> (data);
        // Bytes 4 to 7 of 10 0 0 0 declare 10; a declared length of 2^31 or more turns negative
        // here and is clamped to 0 below.
        const auto declared = static_cast<int32_t> (bytes[4] | (bytes[5] << 8) | (bytes[6] << 16) |
                                                    (static_cast<uint32_t> (bytes[7]) << 24));
        // Declared 100 with only 50 bytes after the header gives a length of 50.
        const auto length = std::min (std::max (declared, 0), sizeInBytes - headerBytes);
        const auto* text = reinterpret_cast<const char*> (bytes + headerBytes);
        // The text ends at its first NUL byte.
        return textIsSafeToRead (text, static_cast<int> (std::find (text, text + length, '\0') - text));
    }

    bool attributesAreUnique (const juce::XmlElement& element)
    {
        juce::StringArray names;
        for (int i = 0; i < element.getNumAttributes(); ++i)
        {
            if (names.contains (element.getAttributeName (i)))
                return false;
            names.add (element.getAttributeName (i));
        }

        for (const auto* child : element.getChildIterator())
            if (!attributesAreUnique (*child))
                return false;
        return true;
    }

    void readNaNValuesAsZero (juce::ValueTree& state)
    {
        static const juce::Identifier value{"value"};
        for (auto child : state)
            if (child.hasProperty (value) && std::isnan (static_cast<double> (child.getProperty (value))))
                child.setProperty (value, 0.0, nullptr);
    }

    void dropRepeatedIds (juce::ValueTree& state)
    {
        static const juce::Identifier id{"id"};
        juce::StringArray seen;
        // The index advances only past a kept child, since removeChild shifts the later children
        // down.
        for (auto index = 0; index < state.getNumChildren();)
        {
            const auto child = state.getChild (index);
            if (!child.hasProperty (id))
            {
                ++index;
                continue;
            }

            const auto childId = child.getProperty (id).toString();
            if (seen.contains (childId))
                state.removeChild (index, nullptr);
            else
            {
                seen.add (childId);
                ++index;
            }
        }
    }
} // namespace StateDocumentGuards
