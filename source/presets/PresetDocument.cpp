/*
 * Turns preset text into a PresetDocument and back. read parses with HardenedXmlReader, requires
 * the preset root tag and a state element, and hands that element to StateDocumentReader, so a
 * preset's state passes the same checks as any loaded state; readFile adds the file checks and a
 * fallback name. toText writes the root with its attributes and the state's XML as its one child.
 * It filters each free text through keptToDocumentCharacters so that what it writes parses again.
 */
#include "presets/PresetDocument.h"

#include "state/HardenedXmlReader.h"
#include "state/StateDocumentReader.h"
#include "state/StateDocumentType.h"

#include <filesystem>
#include <system_error>

namespace
{
    const juce::Identifier presetType{"CorvanePreset"};
    // Written by toText; read does not check it.
    constexpr int presetVersion = 1;
} // namespace

std::optional<PresetDocument> PresetDocument::read (const char* text, size_t length)
{
    const auto root = HardenedXmlReader::parse (text, length);
    if (root == nullptr || root->getTagName() != presetType.toString())
        return std::nullopt;

    const auto* stateElement = root->getChildByName (stateDocumentType);
    if (stateElement == nullptr)
        return std::nullopt;
    auto state = StateDocumentReader (stateDocumentType).readElement (*stateElement);
    if (!state.isValid())
        return std::nullopt;

    PresetDocument document;
    document.name = root->getStringAttribute ("name").trim();
    document.description = root->getStringAttribute ("description").trim();
    document.creator = root->getStringAttribute ("creator").trim();
    // Split on commas with no quote characters: "delay, ,dark" gives "delay", " " and "dark", then
    // trimming and removing empty strings leave "delay" and "dark".
    document.tags.addTokens (root->getStringAttribute ("tags"), ",", "");
    document.tags.trim();
    document.tags.removeEmptyStrings();
    document.state = std::move (state);
    return document;
}

std::optional<PresetDocument> PresetDocument::readFile (const juce::File& file)
{
    // Only a regular file: opening a FIFO named like a preset would wait for a writer for ever
    // (the menu lists it, a host's indexer may hand it over).
    std::error_code error;
    if (!std::filesystem::is_regular_file (file.getFullPathName().toStdString(), error))
        return std::nullopt;
    // One byte more than any document may hold is enough to see that it is too long.
    juce::FileInputStream in (file);
    if (!in.openedOk())
        return std::nullopt;
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes, static_cast<ssize_t> (HardenedXmlReader::mostTextBytes + 1));

    auto document = read (static_cast<const char*> (bytes.getData()), bytes.getSize());
    // A nameless preset in "Warm Tape.corvanepreset" is named "Warm Tape"; a refused file stays
    // empty.
    if (document.has_value() && document->name.isEmpty())
        document->name = file.getFileNameWithoutExtension();
    return document;
}

juce::String PresetDocument::keptToDocumentCharacters (const juce::String& text)
{
    const auto allowed = [] (juce::juce_wchar character)
    {
        return character == '\t' || character == '\n' || character == '\r' ||
               (character >= 0x20 && character < 0xd800) || (character >= 0xe000 && character <= 0xfffd) ||
               (character >= 0x10000 && character <= 0x10ffff);
    };
    juce::String kept;
    kept.preallocateBytes (text.getNumBytesAsUTF8());
    // Iterating a juce::String yields whole code points, so a character above U+FFFF is tested as
    // one value.
    for (const auto character : text)
        if (allowed (character))
            kept += juce::String::charToString (character);
    return kept;
}

juce::String PresetDocument::toText() const
{
    juce::XmlElement root (presetType);
    root.setAttribute ("presetVersion", presetVersion);
    root.setAttribute ("name", keptToDocumentCharacters (name));
    // A missing attribute reads back as an empty string, so leaving empty ones out still
    // round-trips; the name is always written.
    if (description.isNotEmpty())
        root.setAttribute ("description", keptToDocumentCharacters (description));
    if (!tags.isEmpty())
        root.setAttribute ("tags", keptToDocumentCharacters (tags.joinIntoString (",")));
    if (creator.isNotEmpty())
        root.setAttribute ("creator", keptToDocumentCharacters (creator));
    // An invalid state makes no child element, and read then refuses the text for lack of a state
    // element.
    if (auto stateElement = state.createXml())
        root.addChildElement (stateElement.release());
    return root.toString();
}
