#pragma once

#include <ClapMissingDeclarations.h>
#include <PresetCatalog.h>

#include <string>

namespace clap_adapter
{
    // One preset discovery provider a host created: declares where the catalog's presets are
    // (inside the plug-in, and the user's folder once it exists) and reads their metadata.
    // A host talks to it from one thread at a time; it calls its indexer only from init on.
    class PresetProvider
    {
    public:
        // Owned by the host until it calls the provider's destroy.
        static const clap_preset_discovery_provider_t*
        create (const format_core::PresetCatalog& catalog, const clap_preset_discovery_provider_descriptor_t& descriptor,
                const clap_preset_discovery_indexer_t& indexer);

        PresetProvider (const PresetProvider&) = delete;
        PresetProvider& operator= (const PresetProvider&) = delete;

    private:
        PresetProvider (const format_core::PresetCatalog& catalog, const clap_preset_discovery_provider_descriptor_t& descriptor,
                        const clap_preset_discovery_indexer_t& indexer);

        static PresetProvider& from (const clap_preset_discovery_provider_t* provider);
        static bool CLAP_ABI init (const clap_preset_discovery_provider_t* provider);
        static void CLAP_ABI destroy (const clap_preset_discovery_provider_t* provider);
        static bool CLAP_ABI getMetadata (const clap_preset_discovery_provider_t* provider, uint32_t locationKind,
                                          const char* location,
                                          const clap_preset_discovery_metadata_receiver_t* receiver);
        static const void* CLAP_ABI getExtension (const clap_preset_discovery_provider_t* provider,
                                                  const char* extensionId);

        bool declareLocations() const;
        bool describeFactoryPresets (const clap_preset_discovery_metadata_receiver_t& receiver) const;
        bool describeFile (const char* path, const clap_preset_discovery_metadata_receiver_t& receiver) const;
        // Why the catalog refused a file, as far as can be told from outside it.
        std::string whyRefused (const char* path) const;
        void describe (const format_core::PresetCatalog::Preset& preset,
                       const clap_preset_discovery_metadata_receiver_t& receiver) const;

        const format_core::PresetCatalog& catalog;
        const clap_preset_discovery_indexer_t& indexer;
        clap_preset_discovery_provider_t provider;
    };
} // namespace clap_adapter
