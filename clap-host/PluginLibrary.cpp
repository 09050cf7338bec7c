/*
 * Loads a .clap shared object with dlopen and looks up its clap_entry symbol. Factory access is
 * allowed only after a successful entry init, and descriptors are deep-copied into
 * PluginDescriptor values. The destructor runs deinit before unloading the library.
 */
#include "PluginLibrary.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>

namespace claphost
{
    namespace
    {
        // Null C strings from the plug-in become empty strings, because building a std::string
        // from null is undefined.
        std::string textOrEmpty (const char* text) { return text != nullptr ? std::string (text) : std::string(); }

        PluginDescriptor copyDescriptor (const clap_plugin_descriptor_t& source)
        {
            PluginDescriptor descriptor;
            descriptor.clapVersion = source.clap_version;
            descriptor.id = textOrEmpty (source.id);
            descriptor.name = textOrEmpty (source.name);
            descriptor.vendor = textOrEmpty (source.vendor);
            descriptor.url = textOrEmpty (source.url);
            descriptor.manualUrl = textOrEmpty (source.manual_url);
            descriptor.supportUrl = textOrEmpty (source.support_url);
            descriptor.version = textOrEmpty (source.version);
            descriptor.description = textOrEmpty (source.description);

            // features is a null-terminated array that may itself be null; either case ends the
            // loop.
            for (auto feature = source.features; feature != nullptr && *feature != nullptr; ++feature)
                descriptor.features.emplace_back (*feature);

            return descriptor;
        }
    } // namespace

    // Absolute, so that dlopen does not search the library path for a bare file name and the
    // plug-in's init learns where it really lives.
    PluginLibrary::PluginLibrary (const std::string& path) : libraryPath (std::filesystem::absolute (path).string())
    {
        // RTLD_NOW resolves all symbols at load, so an unresolved one fails here rather than
        // later. RTLD_LOCAL keeps the plug-in's symbols out of the global namespace.
        handle = dlopen (libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            throw std::runtime_error ("cannot load " + libraryPath + ": " + textOrEmpty (dlerror()));

        entry = static_cast<const clap_plugin_entry_t*> (dlsym (handle, "clap_entry"));
        if (entry == nullptr)
        {
            // A throwing constructor means no destructor runs, so the handle has to be closed
            // here.
            dlclose (handle);
            throw std::runtime_error (libraryPath + " exports no clap_entry");
        }
    }

    PluginLibrary::~PluginLibrary()
    {
        // deinit runs first because the entry's code lives in the library that dlclose unloads.
        deinit();
        dlclose (handle);
    }

    bool PluginLibrary::init()
    {
        if (!initialised)
            initialised = entry->init (libraryPath.c_str());
        return initialised;
    }

    void PluginLibrary::deinit()
    {
        if (initialised)
            entry->deinit();
        initialised = false;
    }

    const clap_plugin_factory_t* PluginLibrary::pluginFactory() const
    {
        return static_cast<const clap_plugin_factory_t*> (factory (CLAP_PLUGIN_FACTORY_ID));
    }

    const void* PluginLibrary::factory (const char* factoryId) const
    {
        return initialised ? entry->get_factory (factoryId) : nullptr;
    }

    std::vector<PluginDescriptor> PluginLibrary::descriptors() const
    {
        std::vector<PluginDescriptor> result;
        if (auto factory = pluginFactory())
        {
            const auto count = factory->get_plugin_count (factory);
            // Null descriptors are skipped, so the result can be shorter than the factory's count.
            for (uint32_t index = 0; index < count; ++index)
                if (auto descriptor = factory->get_plugin_descriptor (factory, index))
                    result.push_back (copyDescriptor (*descriptor));
        }
        return result;
    }
} // namespace claphost
