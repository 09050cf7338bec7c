#include "ClapLoadAnnouncer.h"

#include <ClapMissingDeclarations.h>

namespace clap_adapter
{
    void ClapLoadAnnouncer::announceLoad (format_core::LoadOrigin origin, const format_core::PresetIdentity& preset)
    {
        host.rescanParameterValues();

        // A program is no CLAP notion, and a host's saved state names no preset.
        const auto namesAPreset =
            origin == format_core::LoadOrigin::hostPreset || origin == format_core::LoadOrigin::plugin;
        switch (namesAPreset ? preset.kind : format_core::PresetIdentity::Kind::none)
        {
            case format_core::PresetIdentity::Kind::factory:
                host.presetLoaded (CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, preset.key.c_str());
                break;
            case format_core::PresetIdentity::Kind::file:
                // A preset file is the preset itself: no key inside it.
                host.presetLoaded (CLAP_PRESET_DISCOVERY_LOCATION_FILE, preset.key.c_str(), nullptr);
                break;
            case format_core::PresetIdentity::Kind::none:
                break;
        }
    }
} // namespace clap_adapter
