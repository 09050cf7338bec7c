#pragma once

#include <ClapMissingDeclarations.h>

namespace clap_adapter
{
    // CLAP's preset discovery factory, when the plug-in has a preset catalog: one provider,
    // named after the plug-in, that hosts create to index its presets. Thread-safe.
    const clap_preset_discovery_factory_t* presetDiscoveryFactory();
} // namespace clap_adapter
