#include "StateDocumentReader.h"

#include "HardenedXmlReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
    const juce::Identifier idProperty{"id"};
    const juce::Identifier valueProperty{"value"};

    // JUCE's ValueTree::fromXml decodes every attribute whose name starts with "base64:" as
    // binary and believes the size written in front of the data ("18446744073709551615.AAAA"
    // makes it allocate 16 EiB, which throws through the host's call). Nothing here stores
    // binary properties, so each attribute is kept as the text it is, which a save writes back
    // unchanged.
    juce::ValueTree treeOf (const juce::XmlElement& element, const juce::Identifier& type)
    {
        juce::ValueTree tree (type);
        for (auto index = 0; index < element.getNumAttributes(); ++index)
            tree.setProperty (element.getAttributeName (index), element.getAttributeValue (index), nullptr);
        for (const auto* child : element.getChildIterator())
            if (!child->isTextElement())
                tree.appendChild (treeOf (*child, child->getTagName()), nullptr);
        return tree;
    }

    // A "value" that reads as NaN ("nan") would pass through the range limits into a
    // parameter and on into the audio: it is read as a text without a number, 0.
    void readNaNValuesAsZero (juce::ValueTree& state)
    {
        for (auto child : state)
            if (child.hasProperty (valueProperty) &&
                std::isnan (static_cast<double> (child.getProperty (valueProperty))))
                child.setProperty (valueProperty, 0.0, nullptr);
    }

    // The parameters use the first child with their id; a later child with the same id is
    // dropped, or it would sit in the tree unconnected and the next save would not
    // reproduce the document it came from.
    void dropRepeatedIds (juce::ValueTree& state)
    {
        juce::StringArray seen;
        for (auto index = 0; index < state.getNumChildren();)
        {
            const auto child = state.getChild (index);
            if (!child.hasProperty (idProperty))
            {
                ++index;
                continue;
            }

            const auto childId = child.getProperty (idProperty).toString();
            if (seen.contains (childId))
                state.removeChild (index, nullptr);
            else
            {
                seen.add (childId);
                ++index;
            }
        }
    }
} // namespace

juce::ValueTree StateDocumentReader::readBinary (const void* data, size_t sizeInBytes) const
{
    constexpr uint32_t magic = 0x21324356; // "VC2!"
    constexpr size_t headerBytes = 8;
    if (data == nullptr || sizeInBytes <= headerBytes)
        return {};

    const auto* bytes = static_cast<const uint8_t*> (data);
    const auto littleEndianAt = [bytes] (size_t offset)
    {
        return static_cast<uint32_t> (bytes[offset]) | (static_cast<uint32_t> (bytes[offset + 1]) << 8) |
               (static_cast<uint32_t> (bytes[offset + 2]) << 16) | (static_cast<uint32_t> (bytes[offset + 3]) << 24);
    };
    // The length is read as JUCE writes it, a signed number: 0 or less holds no text.
    const auto declared = static_cast<int32_t> (littleEndianAt (4));
    if (littleEndianAt (0) != magic || declared <= 0)
        return {};

    const auto* text = reinterpret_cast<const char*> (bytes + headerBytes);
    const auto available = std::min (static_cast<size_t> (declared), sizeInBytes - headerBytes);
    return readText (text, static_cast<size_t> (std::find (text, text + available, '\0') - text));
}

juce::ValueTree StateDocumentReader::readText (const char* text, size_t length) const
{
    const auto element = HardenedXmlReader::parse (text, length);
    return element != nullptr ? readElement (*element) : juce::ValueTree();
}

juce::ValueTree StateDocumentReader::readElement (const juce::XmlElement& element) const
{
    if (!element.hasTagName (type.toString()))
        return {};

    // The tree takes the type's own spelling, not the document's: saved from it, a state read
    // as <corvanestate> would otherwise keep that spelling for ever.
    auto state = treeOf (element, type);
    readNaNValuesAsZero (state);
    dropRepeatedIds (state);
    return state;
}
