/*
 * Exposes a CLAP plug-in factory that holds exactly one plug-in. It reports a count of one and a
 * descriptor only at index 0. It creates a plug-in only for a host with a compatible CLAP version
 * that asks for that descriptor's id.
 */
#include "PluginFactory.h"

#include "ClapPlugin.h"
#include "PluginHooks.h"

#include <cstring>

namespace clap_adapter
{
    namespace
    {
        uint32_t CLAP_ABI getPluginCount (const clap_plugin_factory_t*) { return 1; }

        const clap_plugin_descriptor_t* CLAP_ABI getPluginDescriptor (const clap_plugin_factory_t*, uint32_t index)
        {
            return index == 0 ? &pluginDescriptor() : nullptr;
        }

        const clap_plugin_t* CLAP_ABI createPlugin (const clap_plugin_factory_t*, const clap_host_t* host,
                                                    const char* pluginId)
        {
            // A null host or id, or a host whose CLAP version is incompatible, gets nullptr before
            // the id is compared.
            if (host == nullptr || pluginId == nullptr || !clap_version_is_compatible (host->clap_version))
                return nullptr;
            if (std::strcmp (pluginId, pluginDescriptor().id) != 0)
                return nullptr;
            return ClapPlugin::create (*host);
        }

        const clap_plugin_factory_t factory{getPluginCount, getPluginDescriptor, createPlugin};
    } // namespace

    const clap_plugin_factory_t& pluginFactory() { return factory; }
} // namespace clap_adapter
