// Preset files on arbitrary text: a preset is read only where its state is one a state load
// takes, and what an accepted preset writes reads back to the same preset, so a preset that
// loads also saves. The same bytes, as characters of any code point, are also a name, a
// description and a creator typed or pasted by a user: a preset saved with them reads back.
// Nothing may crash, hang or read out of bounds.

#include "FuzzCheck.h"
#include "presets/PresetDocument.h"
#include "state/HardenedXmlReader.h"

namespace
{
    // Three bytes a character, any code point up to U+10FFFF: controls, surrogates and
    // non-characters included, as a clipboard may hold them.
    juce::String typedText (const uint8_t* data, size_t size)
    {
        constexpr size_t longestName = 200;
        juce::String text;
        for (size_t index = 0; index + 2 < size && index / 3 < longestName; index += 3)
        {
            const auto codePoint = (static_cast<uint32_t> (data[index]) << 16 |
                                    static_cast<uint32_t> (data[index + 1]) << 8 | data[index + 2]) %
                                   0x110000u;
            // A 0 would end the text where JUCE keeps it.
            if (codePoint != 0)
                text += juce::String::charToString (static_cast<juce::juce_wchar> (codePoint));
        }
        return text;
    }

    void saveAndReadATypedName (const uint8_t* data, size_t size)
    {
        const auto typed = typedText (data, size);
        PresetDocument preset;
        preset.name = typed;
        preset.description = typed;
        preset.creator = typed;
        preset.state = juce::ValueTree ("CorvaneState").setProperty ("stateVersion", 1, nullptr);

        const auto written = preset.toText().toStdString();
        if (written.size() > HardenedXmlReader::mostTextBytes)
            return;
        const auto reread = PresetDocument::read (written.data(), written.size());
        fuzzRequire (reread.has_value(), "a preset saved under any typed name reads back");
        const auto expected = PresetDocument::keptToDocumentCharacters (typed).trim();
        fuzzRequire (reread->name == expected && reread->description == expected && reread->creator == expected,
                     "the name reads back with only the characters no document holds left out");
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    saveAndReadATypedName (data, size);

    const auto preset = PresetDocument::read (reinterpret_cast<const char*> (data), size);
    if (!preset.has_value())
        return 0;

    fuzzRequire (preset->state.isValid() && preset->state.getType().toString().equalsIgnoreCase ("CorvaneState"),
                 "an accepted preset holds a state");
    for (const auto& tag : preset->tags)
        fuzzRequire (tag.isNotEmpty() && tag == tag.trim() && !tag.containsChar (','),
                     "tags are trimmed words without commas");

    // Escaping may make the text longer than a document may be.
    const auto written = preset->toText().toStdString();
    if (written.size() > HardenedXmlReader::mostTextBytes)
        return 0;
    const auto reread = PresetDocument::read (written.data(), written.size());
    fuzzRequire (reread.has_value(), "what an accepted preset writes reads back");
    fuzzRequire (reread->name == preset->name && reread->description == preset->description &&
                     reread->creator == preset->creator && reread->tags == preset->tags,
                 "the metadata reads back unchanged");
    // As XML: ValueTree's own comparison hands an empty "base64:" attribute's null block to
    // memcmp inside JUCE.
    const auto before = preset->state.createXml(), after = reread->state.createXml();
    fuzzRequire (before != nullptr && after != nullptr && after->isEquivalentTo (before.get(), false),
                 "the state reads back unchanged");
    return 0;
}
