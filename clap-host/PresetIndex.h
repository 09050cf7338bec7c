#pragma once

#include "PluginLibrary.h"

#include <ClapMissingDeclarations.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace claphost
{
    struct PresetFileType
    {
        std::string name;
        std::string extension;
    };

    struct PresetLocation
    {
        uint32_t flags = 0;
        std::string name;
        uint32_t kind = 0;
        bool hasPath = false;
        std::string path;
    };

    // One preset as a host's browser indexes it, with how to load it (preset-load's
    // location kind, location and key).
    struct IndexedPreset
    {
        uint32_t locationKind = 0;
        // The file for presets in files, empty for presets inside the plug-in.
        std::string location;
        bool hasLoadKey = false;
        std::string loadKey;
        bool hasName = false;
        std::string name;
        std::string description;
        bool hasFlags = false;
        uint32_t flags = 0;
        std::vector<std::string> creators;
        std::vector<std::string> features;
        // Pairs of plug-in ABI and id.
        std::vector<std::pair<std::string, std::string>> pluginIds;
    };

    // A file in a declared folder that holds no preset the index lists, with why.
    struct RefusedPresetFile
    {
        std::string path;
        std::string reason;
    };

    // What one provider declared and what its locations hold.
    struct ProviderIndex
    {
        // As the factory describes the provider.
        std::string id;
        std::string name;
        std::string vendor;
        // Whether the provider's own descriptor says the same.
        bool descriptorMatches = false;

        std::vector<PresetFileType> fileTypes;
        std::vector<PresetLocation> locations;
        std::vector<IndexedPreset> presets;
        // The entries of declared folders that the crawl passed over (a FIFO, a dangling link)
        // and the files the provider refused, in the order met.
        std::vector<RefusedPresetFile> refusedFiles;
        // What the provider reported through on_error, and every rule of CLAP's preset
        // discovery it broke; empty when all went well.
        std::vector<std::string> errors;
    };

    // A library's presets, crawled as a host's preset browser crawls them: every provider of
    // the preset discovery factory, every location it declares (folders walked, recursively,
    // for the file types it declared, as folder_walk::FolderWalk walks them: links followed,
    // each folder once, no folder holding the location, a bounded depth), the metadata of
    // every preset found. Strict where CLAP is: presets inside the plug-in need a name and a
    // key, a file holds one preset unless every one has a key, nothing comes before
    // begin_preset, a declared folder must exist.
    class PresetIndex
    {
    public:
        // Empty when the library has no factory under this id.
        static std::optional<std::vector<ProviderIndex>>
        crawl (const PluginLibrary& library, const char* factoryId = CLAP_PRESET_DISCOVERY_FACTORY_ID);
    };
} // namespace claphost
