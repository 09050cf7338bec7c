#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace format_core
{
    // Optional, for a plug-in: the presets hosts may browse and load. Hosts index presets in
    // the background, without an instance (often in a process of their own), so a catalog
    // knows them without a processor. A plug-in that has one returns it from presetCatalog();
    // the adapter then offers CLAP's preset discovery and preset load.
    class PresetCatalog
    {
    public:
        struct Preset
        {
            std::string name;
            std::string description;
            std::string creator;
            // Free words hosts map onto their own categories.
            std::vector<std::string> features;
        };

        virtual ~PresetCatalog() = default;

        // The presets inside the plug-in, by permanent keys, in order. [thread-safe]
        virtual std::vector<std::string> factoryKeys() const = 0;
        // Empty for an unknown key. [thread-safe]
        virtual std::optional<Preset> factoryPreset (const std::string& key) const = 0;

        // Preset files: what they are called, their extension (without the dot), and the folder
        // the user's own go in, whether or not it exists yet. [thread-safe]
        virtual std::string fileTypeName() const = 0;
        virtual std::string fileExtension() const = 0;
        virtual std::string userFolder() const = 0;
        // Empty when the file is no preset the plug-in takes. [thread-safe]
        virtual std::optional<Preset> readFile (const std::string& path) const = 0;

        // What a preset loads: a document for the processor's setStateInformation, or empty
        // with the reason in `error`. [main thread, JUCE up]
        virtual std::optional<std::vector<uint8_t>> factoryState (const std::string& key, std::string& error) const = 0;
        virtual std::optional<std::vector<uint8_t>> fileState (const std::string& path, std::string& error) const = 0;
    };

    // Written by each plug-in built on the adapter beside createPluginFilter(): its catalog,
    // alive for as long as the library is loaded, or null when it has no presets.
    const PresetCatalog* presetCatalog();
} // namespace format_core
