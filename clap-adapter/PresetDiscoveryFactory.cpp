/*
 * Builds CLAP's preset discovery factory with one provider, whose id and name are derived from the
 * plug-in's descriptor. The factory is offered only while presetCatalog() is non-null. create
 * accepts only a non-null indexer and this provider's id, then builds a PresetProvider over the
 * catalog inside guardHostCall.
 */
#include "PresetDiscoveryFactory.h"

#include "PluginHooks.h"
#include "PresetProvider.h"
#include <HostCallBoundary.h>
#include <PresetCatalog.h>

#include <cstring>
#include <new>
#include <string>

namespace clap_adapter
{
    namespace
    {
        // The provider's identity follows the plug-in's: "<plug-in id>.presets", "<name> presets".
        struct ProviderIdentity
        {
            // The strings live in the struct beside the descriptor, so the descriptor's c_str
            // pointers stay valid for as long as the struct does.
            std::string id = std::string (pluginDescriptor().id) + ".presets";
            std::string name = std::string (pluginDescriptor().name) + " presets";
            clap_preset_discovery_provider_descriptor_t descriptor{implementedClapVersion, id.c_str(), name.c_str(),
                                                                   pluginDescriptor().vendor};
        };

        const clap_preset_discovery_provider_descriptor_t& providerDescriptor()
        {
            // A function-local static: built once, on first use, with initialization the language
            // makes thread-safe; it lives until program exit, so the descriptor pointer handed to
            // hosts stays valid.
            static const ProviderIdentity identity;
            return identity.descriptor;
        }

        uint32_t CLAP_ABI count (const clap_preset_discovery_factory_t*) { return 1; }

        const clap_preset_discovery_provider_descriptor_t* CLAP_ABI
        getDescriptor (const clap_preset_discovery_factory_t*, uint32_t index)
        {
            return index == 0 ? &providerDescriptor() : nullptr;
        }

        const clap_preset_discovery_provider_t* CLAP_ABI create (const clap_preset_discovery_factory_t*,
                                                                 const clap_preset_discovery_indexer_t* indexer,
                                                                 const char* providerId)
        {
            // A null indexer or id, or any other provider id, gets nullptr before anything is
            // built.
            if (indexer == nullptr || providerId == nullptr || std::strcmp (providerId, providerDescriptor().id) != 0)
                return nullptr;
            // nullptr is the fallback handed to guardHostCall; the provider comes from the lambda.
            // The catalog is dereferenced without a check, which relies on the factory being
            // offered only when a catalog exists.
            return format_core::guardHostCall<const clap_preset_discovery_provider_t*> (
                nullptr, [indexer]
                { return PresetProvider::create (*format_core::presetCatalog(), providerDescriptor(), *indexer); });
        }

        const clap_preset_discovery_factory_t factory{count, getDescriptor, create};
    } // namespace

    const clap_preset_discovery_factory_t* presetDiscoveryFactory()
    {
        // Without a catalog, the host gets no factory at all rather than one with no presets.
        return format_core::presetCatalog() != nullptr ? &factory : nullptr;
    }
} // namespace clap_adapter
