// The library's one exported symbol, clap_entry: the host's way in.

#include "JuceRuntimeUse.h"
#include "PluginFactory.h"
#include <ClapMissingDeclarations.h>

#include <clap/entry.h>

#include <cstring>
#include <mutex>
#include <optional>

namespace
{
    using clap_adapter::JuceRuntimeUse;

    // A host may call init several times (several scanners, several instances of its
    // own loader); only the last matching deinit lets JUCE go.
    std::mutex entryMutex;
    int entryInitCount = 0;
    std::optional<JuceRuntimeUse> entryRuntimeUse;

    bool CLAP_ABI init (const char*)
    {
        const std::lock_guard<std::mutex> lock (entryMutex);
        if (entryInitCount++ == 0)
            entryRuntimeUse.emplace();
        return true;
    }

    void CLAP_ABI deinit()
    {
        const std::lock_guard<std::mutex> lock (entryMutex);
        if (entryInitCount == 0)
            return;
        if (--entryInitCount == 0)
            entryRuntimeUse.reset();
    }

    const void* CLAP_ABI getFactory (const char* factoryId)
    {
        if (factoryId != nullptr && std::strcmp (factoryId, CLAP_PLUGIN_FACTORY_ID) == 0)
            return &clap_adapter::pluginFactory();
        return nullptr;
    }
} // namespace

extern "C" const clap_plugin_entry_t clap_entry{clap_adapter::implementedClapVersion, init, deinit, getFactory};
