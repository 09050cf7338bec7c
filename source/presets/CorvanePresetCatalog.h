#pragma once

#include <PresetCatalog.h>

// Corvane's presets as CLAP hosts see them: the factory bank inside the plug-in, and the user's
// preset files.
class CorvanePresetCatalog : public format_core::PresetCatalog
{
public:
    std::vector<std::string> factoryKeys() const override;
    std::optional<Preset> factoryPreset (const std::string& key) const override;

    std::string fileTypeName() const override;
    std::string fileExtension() const override;
    std::string userFolder() const override;
    std::optional<Preset> readFile (const std::string& path) const override;

    std::optional<std::vector<uint8_t>> factoryState (const std::string& key, std::string& error) const override;
    std::optional<std::vector<uint8_t>> fileState (const std::string& path, std::string& error) const override;
};
