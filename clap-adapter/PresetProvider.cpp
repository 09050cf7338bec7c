/*
 * Implements a CLAP preset discovery provider over a PresetCatalog. create allocates an object
 * whose embedded C struct points back at it through provider_data; each static CLAP_ABI entry
 * point recovers the object with from. init declares the preset file type, then the factory
 * location, then the user's folder to the indexer. getMetadata then describes one of two things to
 * the host's receiver: the factory presets held in the plug-in, each by key, or one user preset
 * file, by path. destroy deletes the object that create allocated.
 */
#include "PresetProvider.h"

#include "PluginHooks.h"

#include <HostCallBoundary.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace clap_adapter
{
    const clap_preset_discovery_provider_t*
    PresetProvider::create (const format_core::PresetCatalog& catalog,
                            const clap_preset_discovery_provider_descriptor_t& descriptor,
                            const clap_preset_discovery_indexer_t& indexer)
    {
        // The host gets a pointer to the member struct, not to the object; it hands that pointer
        // back to every entry point, and destroy frees the whole object through it.
        return &(new PresetProvider (catalog, descriptor, indexer))->provider;
    }

    PresetProvider::PresetProvider (const format_core::PresetCatalog& catalogToOffer,
                                    const clap_preset_discovery_provider_descriptor_t& descriptor,
                                    const clap_preset_discovery_indexer_t& indexerToTell)
        : catalog (catalogToOffer),
          indexer (indexerToTell), provider{&descriptor, this, init, destroy, getMetadata, getExtension}
    {
    }

    PresetProvider& PresetProvider::from (const clap_preset_discovery_provider_t* provider)
    {
        // Valid only for structs made by create, and only for a non-null provider; callers check
        // for null first.
        return *static_cast<PresetProvider*> (provider->provider_data);
    }

    bool CLAP_ABI PresetProvider::init (const clap_preset_discovery_provider_t* provider)
    {
        // A null provider yields false without touching any object.
        return format_core::guardHostCall (false, [provider]
                                           { return provider != nullptr && from (provider).declareLocations(); });
    }

    void CLAP_ABI PresetProvider::destroy (const clap_preset_discovery_provider_t* provider)
    {
        // Deletes the object create allocated; the struct itself is a member, so it goes with the
        // object.
        if (provider != nullptr)
            delete &from (provider);
    }

    const void* CLAP_ABI PresetProvider::getExtension (const clap_preset_discovery_provider_t*, const char*)
    {
        // No extensions are offered: every id gets nullptr.
        return nullptr;
    }

    bool PresetProvider::declareLocations() const
    {
        // Both indexer callbacks are called below; if either is missing, init fails before
        // anything is declared.
        if (indexer.declare_filetype == nullptr || indexer.declare_location == nullptr)
            return false;

        const auto typeName = catalog.fileTypeName();
        const auto extension = catalog.fileExtension();
        // The description is left null: the file type carries only a name and an extension.
        const clap_preset_discovery_filetype_t fileType{typeName.c_str(), nullptr, extension.c_str()};
        if (!indexer.declare_filetype (&indexer, &fileType))
            return false;

        const auto factoryName = std::string (pluginDescriptor().name) + " factory presets";
        // The factory location is the plug-in itself with a null location, which is the pair
        // getMetadata accepts for factory presets.
        const clap_preset_discovery_location_t factory{CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT, factoryName.c_str(),
                                                       CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr};
        if (!indexer.declare_location (&indexer, &factory))
            return false;

        // Hosts may keep the locations a provider declared and never ask again, so the user's
        // folder is made now, before the first preset is saved into it. Hosts take a declared
        // folder that is missing for an error: one that can't be made (a read-only home) is
        // left out.
        const auto folder = catalog.userFolder();
        std::error_code ignored;
        // With the error_code overloads, neither call throws; whether the folder exists afterwards
        // is what decides.
        std::filesystem::create_directories (folder, ignored);
        // A folder that still does not exist is left out, but init succeeds with the factory
        // location alone.
        if (!std::filesystem::is_directory (folder, ignored))
            return true;
        const auto userName = std::string (pluginDescriptor().name) + " user presets";
        const clap_preset_discovery_location_t user{CLAP_PRESET_DISCOVERY_IS_USER_CONTENT, userName.c_str(),
                                                    CLAP_PRESET_DISCOVERY_LOCATION_FILE, folder.c_str()};
        return indexer.declare_location (&indexer, &user);
    }

    bool CLAP_ABI PresetProvider::getMetadata (const clap_preset_discovery_provider_t* provider, uint32_t locationKind,
                                               const char* location,
                                               const clap_preset_discovery_metadata_receiver_t* receiver)
    {
        // Checked before entering the guard: a description cannot start without begin_preset.
        if (provider == nullptr || receiver == nullptr || receiver->begin_preset == nullptr)
            return false;
        return format_core::guardHostCall (
            false,
            [&]
            {
                const auto& self = from (provider);
                // The location kinds mirror what declareLocations declared: the plug-in kind with
                // a null location, or the file kind with a path.
                if (locationKind == CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN)
                    return location == nullptr && self.describeFactoryPresets (*receiver);
                if (locationKind == CLAP_PRESET_DISCOVERY_LOCATION_FILE)
                    return location != nullptr && self.describeFile (location, *receiver);
                return false;
            });
    }

    // The plug-in holds its factory presets as a container: each under a name and its key.
    bool PresetProvider::describeFactoryPresets (const clap_preset_discovery_metadata_receiver_t& receiver) const
    {
        // A key the catalog cannot turn into a preset is skipped. If begin_preset refuses, the
        // listing stops, but the call still reports success.
        for (const auto& key : catalog.factoryKeys())
        {
            const auto preset = catalog.factoryPreset (key);
            if (!preset.has_value())
                continue;
            if (!receiver.begin_preset (&receiver, preset->name.c_str(), key.c_str()))
                break;
            describe (*preset, receiver);
        }
        return true;
    }

    // A preset file holds one preset: no key.
    bool PresetProvider::describeFile (const char* path,
                                       const clap_preset_discovery_metadata_receiver_t& receiver) const
    {
        struct stat status
        {
        };
        // A directory yields success with no preset described. If stat fails, the path still goes
        // to readFile, and whyRefused reports the error.
        if (stat (path, &status) == 0 && S_ISDIR (status.st_mode))
            return true;

        const auto preset = catalog.readFile (path);
        if (!preset.has_value())
        {
            // The host asked about this path: the message says what is wrong with it, so that a
            // host can show it beside the file.
            if (receiver.on_error != nullptr)
            {
                const auto message = whyRefused (path);
                // The error code passed is 0; only the message tells the host what is wrong.
                receiver.on_error (&receiver, 0, message.c_str());
            }
            return false;
        }
        // If begin_preset refuses, no metadata follows, yet the file counts as handled.
        if (receiver.begin_preset (&receiver, preset->name.c_str(), nullptr))
            describe (*preset, receiver);
        return true;
    }

    std::string PresetProvider::whyRefused (const char* path) const
    {
        struct stat status
        {
        };
        // errno here is the one stat just set, so the message names the failure to reach the path
        // itself.
        if (stat (path, &status) != 0)
            return std::strerror (errno);
        if (!S_ISREG (status.st_mode))
            return "not a regular file";
        if (status.st_size == 0)
            return "an empty file";
        // The file exists, is regular and is non-empty, yet the catalog refused it; the message
        // lists possible causes without telling which one applies.
        return std::string ("not a preset ") + pluginDescriptor().name +
               " can load (too large, not well-formed, with a DOCTYPE, or another kind of document)";
    }

    void PresetProvider::describe (const format_core::PresetCatalog::Preset& preset,
                                   const clap_preset_discovery_metadata_receiver_t& receiver) const
    {
        // Every receiver callback other than begin_preset is optional and is called only when
        // present; the preset is tied to this plug-in's CLAP id.
        if (receiver.add_plugin_id != nullptr)
        {
            const clap_universal_plugin_id_t plugin{"clap", pluginDescriptor().id};
            receiver.add_plugin_id (&receiver, &plugin);
        }
        // An empty description or creator is not sent at all.
        if (receiver.set_description != nullptr && !preset.description.empty())
            receiver.set_description (&receiver, preset.description.c_str());
        if (receiver.add_creator != nullptr && !preset.creator.empty())
            receiver.add_creator (&receiver, preset.creator.c_str());
        if (receiver.add_feature != nullptr)
            for (const auto& feature : preset.features)
                receiver.add_feature (&receiver, feature.c_str());
    }
} // namespace clap_adapter
