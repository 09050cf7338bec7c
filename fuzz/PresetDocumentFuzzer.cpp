// Preset files on arbitrary text: a preset is read only where its state is one a state load
// takes, and what an accepted preset writes reads back to the same preset, so a preset that
// loads also saves. Nothing may crash, hang or read out of bounds.

#include "FuzzCheck.h"
#include "presets/PresetDocument.h"
#include "state/HardenedXmlReader.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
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
