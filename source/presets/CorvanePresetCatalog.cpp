/*
 * Answers the host-facing preset catalog from two sources: the compiled-in factory bank, looked up
 * by key, and user preset files, read by absolute path. Metadata queries return a Preset of name,
 * description, creator and tags. State queries return the bytes a state load takes, and fill in
 * the error text when they cannot. One catalog is made on first use and shared by every caller of
 * presetCatalog.
 */
#include "presets/CorvanePresetCatalog.h"

#include "presets/FactoryBank.h"
#include "presets/PresetDocument.h"
#include "presets/UserPresets.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
    // The maker of the factory bank.
    const char* const factoryCreator = "Halvorn";

    std::vector<std::string> splitTags (const juce::String& tags)
    {
        juce::StringArray words;
        // Splits on commas, trims each word and drops the empty ones: "delay, rhythmic," gives
        // "delay" and "rhythmic".
        words.addTokens (tags, ",", "");
        words.trim();
        words.removeEmptyStrings();
        std::vector<std::string> features;
        for (const auto& word : words)
            features.push_back (word.toStdString());
        return features;
    }

    std::vector<uint8_t> bytesOf (const juce::MemoryBlock& block)
    {
        const auto* data = static_cast<const uint8_t*> (block.getData());
        // Copies the block's bytes into a vector of its own; an empty block gives an empty vector.
        return {data, data + block.getSize()};
    }
} // namespace

std::vector<std::string> CorvanePresetCatalog::factoryKeys() const
{
    std::vector<std::string> keys;
    for (const auto& preset : FactoryBank::presets())
        keys.emplace_back (preset.key);
    return keys;
}

std::optional<CorvanePresetCatalog::Preset> CorvanePresetCatalog::factoryPreset (const std::string& key) const
{
    // The key is converted from UTF-8 and compared with the bank's keys exactly, case included.
    const auto* preset = FactoryBank::find (juce::String::fromUTF8 (key.c_str()));
    if (preset == nullptr)
        return std::nullopt;
    return Preset{preset->name, preset->description, factoryCreator, splitTags (preset->tags)};
}

std::string CorvanePresetCatalog::fileTypeName() const { return "Corvane preset"; }

std::string CorvanePresetCatalog::fileExtension() const { return PresetDocument::fileExtension; }

std::string CorvanePresetCatalog::userFolder() const { return UserPresets::folder().getFullPathName().toStdString(); }

std::optional<CorvanePresetCatalog::Preset> CorvanePresetCatalog::readFile (const std::string& path) const
{
    const auto text = juce::String::fromUTF8 (path.c_str());
    // Relative paths are refused rather than resolved against the current directory.
    if (!juce::File::isAbsolutePath (text))
        return std::nullopt;
    const auto document = PresetDocument::readFile (juce::File (text));
    if (!document.has_value())
        return std::nullopt;
    std::vector<std::string> features;
    for (const auto& tag : document->tags)
        features.push_back (tag.toStdString());
    return Preset{document->name.toStdString(), document->description.toStdString(), document->creator.toStdString(),
                  std::move (features)};
}

std::optional<std::vector<uint8_t>> CorvanePresetCatalog::factoryState (const std::string& key,
                                                                        std::string& error) const
{
    const auto* preset = FactoryBank::find (juce::String::fromUTF8 (key.c_str()));
    if (preset == nullptr)
    {
        error = "no factory preset is called \"" + key + "\"";
        return std::nullopt;
    }
    return bytesOf (FactoryBank::stateOf (*preset));
}

std::optional<std::vector<uint8_t>> CorvanePresetCatalog::fileState (const std::string& path, std::string& error) const
{
    const auto text = juce::String::fromUTF8 (path.c_str());
    if (!juce::File::isAbsolutePath (text))
    {
        error = path + ": not an absolute path";
        return std::nullopt;
    }
    const juce::File file (text);
    const auto document = PresetDocument::readFile (file);
    if (!document.has_value())
    {
        // The error tells a missing file apart from one that exists but does not read as a preset.
        error = file.existsAsFile() ? path + ": not a Corvane preset, or one this version can't read"
                                    : path + ": no such file";
        return std::nullopt;
    }
    juce::MemoryBlock state;
    // The state is packed in the processor's own XML-to-binary form. If the tree gives no XML, the
    // result is an empty byte vector, not an error.
    if (const auto xml = document->state.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, state);
    return bytesOf (state);
}

const format_core::PresetCatalog* format_core::presetCatalog()
{
    // A function-local static is made once, even when several threads make the first call at the
    // same time.
    static const CorvanePresetCatalog catalog;
    return &catalog;
}
