#include "presets/PresetDocument.h"

#include "state/HardenedXmlReader.h"
#include "state/StateDocumentReader.h"

namespace
{
    const juce::Identifier presetType{"CorvanePreset"};
    const juce::Identifier stateType{"CorvaneState"};
    constexpr int presetVersion = 1;
} // namespace

std::optional<PresetDocument> PresetDocument::read (const char* text, size_t length)
{
    const auto root = HardenedXmlReader::parse (text, length);
    if (root == nullptr || root->getTagName() != presetType.toString())
        return std::nullopt;

    const auto* stateElement = root->getChildByName (stateType);
    if (stateElement == nullptr)
        return std::nullopt;
    auto state = StateDocumentReader (stateType).readElement (*stateElement);
    if (!state.isValid())
        return std::nullopt;

    PresetDocument document;
    document.name = root->getStringAttribute ("name").trim();
    document.description = root->getStringAttribute ("description").trim();
    document.creator = root->getStringAttribute ("creator").trim();
    document.tags.addTokens (root->getStringAttribute ("tags"), ",", "");
    document.tags.trim();
    document.tags.removeEmptyStrings();
    document.state = std::move (state);
    return document;
}

std::optional<PresetDocument> PresetDocument::readFile (const juce::File& file)
{
    // One byte more than any document may hold is enough to see that it is too long.
    juce::FileInputStream in (file);
    if (!in.openedOk() || file.isDirectory())
        return std::nullopt;
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes, static_cast<ssize_t> (HardenedXmlReader::mostTextBytes + 1));

    auto document = read (static_cast<const char*> (bytes.getData()), bytes.getSize());
    if (document.has_value() && document->name.isEmpty())
        document->name = file.getFileNameWithoutExtension();
    return document;
}

juce::String PresetDocument::toText() const
{
    juce::XmlElement root (presetType);
    root.setAttribute ("presetVersion", presetVersion);
    root.setAttribute ("name", name);
    if (description.isNotEmpty())
        root.setAttribute ("description", description);
    if (!tags.isEmpty())
        root.setAttribute ("tags", tags.joinIntoString (","));
    if (creator.isNotEmpty())
        root.setAttribute ("creator", creator);
    if (auto stateElement = state.createXml())
        root.addChildElement (stateElement.release());
    return root.toString();
}
