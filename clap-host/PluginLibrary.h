#pragma once

#include "PluginDescriptor.h"

#include <clap/entry.h>
#include <clap/plugin-factory.h>

#include <string>
#include <vector>

namespace claphost
{
    // One loaded .clap file: its exported entry, the entry's init/deinit and the plug-in factory.
    // The file stays loaded for the lifetime of this object; deinit runs before it is unloaded.
    class PluginLibrary
    {
    public:
        // Throws std::runtime_error when the file cannot be loaded or exports no clap_entry.
        explicit PluginLibrary (const std::string& path);
        ~PluginLibrary();

        PluginLibrary (const PluginLibrary&) = delete;
        PluginLibrary& operator= (const PluginLibrary&) = delete;

        bool init();
        void deinit();

        clap_version_t entryVersion() const { return entry->clap_version; }

        // Null until init succeeded, or when the library offers no plug-in factory.
        const clap_plugin_factory_t* pluginFactory() const;
        // Any factory by its id; null until init succeeded, or when the library has none.
        const void* factory (const char* factoryId) const;
        std::vector<PluginDescriptor> descriptors() const;

    private:
        std::string libraryPath;
        void* handle = nullptr;
        const clap_plugin_entry_t* entry = nullptr;
        bool initialised = false;
    };
} // namespace claphost
