// The library's one exported symbol, clap_entry: the host's way in.
//
// JUCE is not brought up here: a host may call init from any thread, and the thread
// that first sets JUCE up becomes its message thread for good. Plug-in instances,
// which hosts create on their main thread, bring JUCE up and hold it.

#include "PluginFactory.h"
#include "PresetDiscoveryFactory.h"

#include <clap/entry.h>
#include <ClapMissingDeclarations.h>

#include <cstring>

namespace
{
    bool CLAP_ABI init (const char*) { return true; }
    void CLAP_ABI deinit() {}

    const void* CLAP_ABI getFactory (const char* factoryId)
    {
        const auto is = [factoryId] (const char* id)
        { return factoryId != nullptr && std::strcmp (factoryId, id) == 0; };
        if (is (CLAP_PLUGIN_FACTORY_ID))
            return &clap_adapter::pluginFactory();
        if (is (CLAP_PRESET_DISCOVERY_FACTORY_ID) || is (CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT))
            return clap_adapter::presetDiscoveryFactory();
        return nullptr;
    }
} // namespace

extern "C" const clap_plugin_entry_t clap_entry{clap_adapter::implementedClapVersion, init, deinit, getFactory};
