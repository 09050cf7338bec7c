/*
 * Crawls a library's preset discovery factory. For each provider descriptor, it creates the
 * provider with an indexer that records declared file types and locations, then runs init while
 * declarations are accepted. Next it asks for metadata at every declared location, walking
 * directories and filtering their files by declared extension. Each get_metadata call gets its own
 * receiver, which collects presets and checks the order and content of the provider's calls.
 * Problems go into the ProviderIndex's errors and refused files instead of stopping the crawl, and
 * the result holds one ProviderIndex per descriptor the factory returned.
 */
#include "PresetIndex.h"

#include <FolderWalk.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

namespace claphost
{
    namespace
    {
        // Null strings from the provider become empty, since a std::string cannot be built from
        // null.
        std::string textOrEmpty (const char* text) { return text != nullptr ? std::string (text) : std::string(); }

        // The indexer a provider declares its file types and locations to.
        class Declarations
        {
        public:
            // Value-initialised before this body runs, so fields not set here stay zero or null.
            explicit Declarations (ProviderIndex& indexToFill) : index (indexToFill)
            {
                indexer.clap_version = clap_adapter::implementedClapVersion;
                indexer.name = "Corvane test host";
                indexer.vendor = "Halvorn";
                indexer.url = nullptr;
                indexer.version = "1.0.0";
                // The static callbacks recover this object from indexer_data, so it must stay at
                // one address for as long as the provider holds the indexer.
                indexer.indexer_data = this;
                indexer.declare_filetype = declareFileType;
                indexer.declare_location = declareLocation;
                indexer.declare_soundpack = declareSoundpack;
                indexer.get_extension = getExtension;
            }

            const clap_preset_discovery_indexer_t* clapIndexer() const { return &indexer; }

            // Declarations count only during the provider's init.
            bool open = false;

        private:
            static Declarations& from (const clap_preset_discovery_indexer_t* indexer)
            {
                // This cast is valid only because the constructor stored this in indexer_data.
                return *static_cast<Declarations*> (indexer->indexer_data);
            }

            static bool CLAP_ABI declareFileType (const clap_preset_discovery_indexer_t* indexer,
                                                  const clap_preset_discovery_filetype_t* fileType)
            {
                auto& self = from (indexer);
                // A declaration outside init, or one without a name, is logged as an error and
                // refused with false.
                if (!self.open || fileType == nullptr || fileType->name == nullptr)
                {
                    self.index.errors.push_back ("declare_filetype outside init, or without a name");
                    return false;
                }
                // A null file_extension is stored as empty, which hasDeclaredExtension treats as
                // matching every file.
                self.index.fileTypes.push_back ({fileType->name, textOrEmpty (fileType->file_extension)});
                return true;
            }

            static bool CLAP_ABI declareLocation (const clap_preset_discovery_indexer_t* indexer,
                                                  const clap_preset_discovery_location_t* location)
            {
                auto& self = from (indexer);
                // A plug-in location must carry no path and a file location must carry one; any
                // other kind fails. For example, kind FILE with a null location is invalid.
                const auto valid =
                    location != nullptr && location->name != nullptr &&
                    ((location->kind == CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN && location->location == nullptr) ||
                     (location->kind == CLAP_PRESET_DISCOVERY_LOCATION_FILE && location->location != nullptr));
                if (!self.open || !valid)
                {
                    self.index.errors.push_back ("declare_location outside init, without a name, or with a "
                                                 "location that does not suit its kind");
                    return false;
                }
                // Whether a path was given is stored separately, because the text alone cannot
                // tell a null path from an empty one.
                self.index.locations.push_back ({location->flags, location->name, location->kind,
                                                 location->location != nullptr, textOrEmpty (location->location)});
                return true;
            }

            static bool CLAP_ABI declareSoundpack (const clap_preset_discovery_indexer_t*,
                                                   const clap_preset_discovery_soundpack_t*)
            {
                // Soundpacks are accepted but nothing is recorded.
                return true;
            }

            static const void* CLAP_ABI getExtension (const clap_preset_discovery_indexer_t*, const char*)
            {
                // The indexer offers no extensions to the provider.
                return nullptr;
            }

            ProviderIndex& index;
            clap_preset_discovery_indexer_t indexer{};
        };

        // The receiver of one get_metadata call, holding the presets it reports.
        class MetadataReceiver
        {
        public:
            // where is empty for a location inside the plug-in and otherwise names the file being
            // read.
            MetadataReceiver (ProviderIndex& indexToFill, uint32_t kind, std::string where)
                : index (indexToFill), locationKind (kind), location (std::move (where))
            {
                receiver.receiver_data = this;
                receiver.on_error = onError;
                receiver.begin_preset = beginPreset;
                receiver.add_plugin_id = addPluginId;
                receiver.set_soundpack_id = setSoundpackId;
                receiver.set_flags = setFlags;
                receiver.add_creator = addCreator;
                receiver.set_description = setDescription;
                receiver.set_timestamps = setTimestamps;
                receiver.add_feature = addFeature;
                receiver.add_extra_info = addExtraInfo;
            }

            const clap_preset_discovery_metadata_receiver_t* clapReceiver() const { return &receiver; }

            // What the provider last said through on_error, empty when it said nothing.
            const std::string& lastErrorMessage() const { return lastError; }

            // Every preset needs to say which plug-in it is for.
            void finish()
            {
                // A preset without plug-in ids is still copied into the index, alongside an error
                // that names it.
                for (const auto& preset : presets)
                {
                    if (preset.pluginIds.empty())
                        index.errors.push_back (describe (preset) + ": no plug-in id");
                    index.presets.push_back (preset);
                }
            }

        private:
            static MetadataReceiver& from (const clap_preset_discovery_metadata_receiver_t* receiver)
            {
                return *static_cast<MetadataReceiver*> (receiver->receiver_data);
            }

            std::string describe (const IndexedPreset& preset) const
            {
                // For example, a preset in bank.fxp with load key "a" is described as bank.fxp key
                // "a".
                return (location.empty() ? std::string ("inside the plug-in") : location) +
                       (preset.hasLoadKey ? " key \"" + preset.loadKey + "\"" : std::string());
            }

            // The preset the calls after begin_preset describe; null, with an error, before it.
            IndexedPreset* current (const char* call)
            {
                // Presets are only ever appended, so the back one is the preset opened by the
                // latest begin_preset.
                if (presets.empty())
                {
                    index.errors.push_back (std::string (call) + " before begin_preset at " +
                                            (location.empty() ? std::string ("the plug-in") : location));
                    return nullptr;
                }
                return &presets.back();
            }

            static void CLAP_ABI onError (const clap_preset_discovery_metadata_receiver_t* receiver, int32_t,
                                          const char* message)
            {
                auto& self = from (receiver);
                // The message is both logged and kept, so that readMetadata can give the
                // provider's own reason when it refuses a file.
                self.index.errors.push_back ("on_error at " + self.location + ": " + textOrEmpty (message));
                self.lastError = textOrEmpty (message);
            }

            static bool CLAP_ABI beginPreset (const clap_preset_discovery_metadata_receiver_t* receiver,
                                              const char* name, const char* loadKey)
            {
                auto& self = from (receiver);
                const auto inPlugin = self.locationKind == CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN;
                // These checks only log errors; the preset is still added and true is always
                // returned.
                if (inPlugin && (name == nullptr || loadKey == nullptr))
                    self.index.errors.push_back ("a preset inside the plug-in without a name or a load key");
                // At a location with several presets, each needs a load key to tell them apart,
                // but only the first preset and the new one are checked. For example, a first
                // preset keyed "a" followed by one with a null key is an error.
                if (!self.presets.empty() && (!self.presets.front().hasLoadKey || loadKey == nullptr))
                    self.index.errors.push_back ("a second preset at " + self.location + " without load keys for both");
                // A repeated key is reported once for each earlier preset that already has it.
                for (const auto& earlier : self.presets)
                    if (loadKey != nullptr && earlier.hasLoadKey && earlier.loadKey == loadKey)
                        self.index.errors.push_back (std::string ("the load key \"") + loadKey + "\" twice");

                IndexedPreset preset;
                preset.locationKind = self.locationKind;
                preset.location = self.location;
                // hasLoadKey and hasName keep a null argument distinct from an empty string.
                preset.hasLoadKey = loadKey != nullptr;
                preset.loadKey = textOrEmpty (loadKey);
                preset.hasName = name != nullptr;
                preset.name = textOrEmpty (name);
                self.presets.push_back (std::move (preset));
                return true;
            }

            static void CLAP_ABI addPluginId (const clap_preset_discovery_metadata_receiver_t* receiver,
                                              const clap_universal_plugin_id_t* pluginId)
            {
                auto& self = from (receiver);
                if (auto* preset = self.current ("add_plugin_id"))
                {
                    // An id missing either field is rejected with an error, and the preset's ids
                    // stay unchanged.
                    if (pluginId == nullptr || pluginId->abi == nullptr || pluginId->id == nullptr)
                        self.index.errors.push_back ("add_plugin_id without an ABI or an id");
                    else
                        preset->pluginIds.emplace_back (pluginId->abi, pluginId->id);
                }
            }

            static void CLAP_ABI setSoundpackId (const clap_preset_discovery_metadata_receiver_t* receiver, const char*)
            {
                // Only the order check runs; the soundpack id is not stored.
                from (receiver).current ("set_soundpack_id");
            }

            static void CLAP_ABI setFlags (const clap_preset_discovery_metadata_receiver_t* receiver, uint32_t flags)
            {
                if (auto* preset = from (receiver).current ("set_flags"))
                {
                    // hasFlags tells an explicit 0 apart from no set_flags call.
                    preset->hasFlags = true;
                    preset->flags = flags;
                }
            }

            static void CLAP_ABI addCreator (const clap_preset_discovery_metadata_receiver_t* receiver,
                                             const char* creator)
            {
                if (auto* preset = from (receiver).current ("add_creator"))
                    preset->creators.push_back (textOrEmpty (creator));
            }

            static void CLAP_ABI setDescription (const clap_preset_discovery_metadata_receiver_t* receiver,
                                                 const char* description)
            {
                if (auto* preset = from (receiver).current ("set_description"))
                    preset->description = textOrEmpty (description);
            }

            static void CLAP_ABI setTimestamps (const clap_preset_discovery_metadata_receiver_t* receiver,
                                                clap_timestamp_t, clap_timestamp_t)
            {
                // Timestamps are checked only for call order and are not kept.
                from (receiver).current ("set_timestamps");
            }

            static void CLAP_ABI addFeature (const clap_preset_discovery_metadata_receiver_t* receiver,
                                             const char* feature)
            {
                if (auto* preset = from (receiver).current ("add_feature"))
                    preset->features.push_back (textOrEmpty (feature));
            }

            static void CLAP_ABI addExtraInfo (const clap_preset_discovery_metadata_receiver_t* receiver, const char*,
                                               const char*)
            {
                // Extra info is likewise checked only for order and then dropped.
                from (receiver).current ("add_extra_info");
            }

            ProviderIndex& index;
            uint32_t locationKind;
            std::string location;
            // Only the presets from this one get_metadata call; finish copies them into the index.
            std::vector<IndexedPreset> presets;
            std::string lastError;
            clap_preset_discovery_metadata_receiver_t receiver{};
        };

        void readMetadata (const clap_preset_discovery_provider_t& provider, ProviderIndex& index, uint32_t kind,
                           const std::string& location)
        {
            MetadataReceiver receiver (index, kind, location);
            // A location inside the plug-in is passed as null, matching the rule declareLocation
            // enforces; a file location passes its path.
            const auto* where = kind == CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN ? nullptr : location.c_str();
            // On failure the error is logged, and a file is also listed as refused, with the
            // provider's last on_error message or a generic reason. Presets reported before the
            // failure are still kept by finish below.
            if (!provider.get_metadata (&provider, kind, where, receiver.clapReceiver()))
            {
                index.errors.push_back ("get_metadata failed for " +
                                        (location.empty() ? std::string ("the plug-in") : location));
                if (!location.empty())
                    index.refusedFiles.push_back ({location, receiver.lastErrorMessage().empty()
                                                                 ? std::string ("refused by the plug-in")
                                                                 : receiver.lastErrorMessage()});
            }
            receiver.finish();
        }

        bool hasDeclaredExtension (const ProviderIndex& index, const std::filesystem::path& file)
        {
            // With no declared file types, every file is read.
            if (index.fileTypes.empty())
                return true;
            // extension() includes the leading dot, so a dot is prepended to the declared one. For
            // example, "fxp" matches a.fxp; the comparison is case-sensitive.
            const auto extension = file.extension().string();
            return std::any_of (index.fileTypes.begin(), index.fileTypes.end(),
                                [&extension] (const PresetFileType& type)
                                { return type.extension.empty() || "." + type.extension == extension; });
        }

        void crawlLocation (const clap_preset_discovery_provider_t& provider, ProviderIndex& index,
                            const PresetLocation& location)
        {
            if (location.kind == CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN)
            {
                readMetadata (provider, index, location.kind, {});
                return;
            }

            namespace fs = std::filesystem;
            // The error_code overloads keep a missing or unreadable path from throwing; on such an
            // error, exists and is_directory return false.
            std::error_code error;
            const fs::path path (location.path);
            if (!fs::exists (path, error))
            {
                index.errors.push_back ("the declared location " + location.path + " does not exist");
                return;
            }
            // A declared path that is not a directory, including one whose type could not be read,
            // is treated as a single preset file.
            if (!fs::is_directory (path, error))
            {
                readMetadata (provider, index, location.kind, location.path);
                return;
            }

            // The filter decides which files are kept. Files the walk passes over are recorded as
            // refused with its reason, and each remaining file is read for metadata.
            const auto listing =
                folder_walk::FolderWalk::list (fs::absolute (path, error).string(), [&index] (const std::string& name)
                                               { return hasDeclaredExtension (index, name); });
            for (const auto& passedOver : listing.passedOver)
                index.refusedFiles.push_back ({passedOver.path, passedOver.reason});
            for (const auto& file : listing.files)
                readMetadata (provider, index, location.kind, file);
        }

        ProviderIndex indexProvider (const clap_preset_discovery_factory_t& factory,
                                     const clap_preset_discovery_provider_descriptor_t& descriptor)
        {
            // The descriptor fields are copied first so that errors can name the provider even
            // when create fails.
            ProviderIndex index;
            index.id = textOrEmpty (descriptor.id);
            index.name = textOrEmpty (descriptor.name);
            index.vendor = textOrEmpty (descriptor.vendor);

            // Declared before destroyAtEnd, so it is destroyed after the provider that may still
            // hold its indexer.
            Declarations declarations (index);
            const auto* provider = factory.create (&factory, declarations.clapIndexer(), descriptor.id);
            if (provider == nullptr)
            {
                index.errors.push_back ("create returned no provider for " + index.id);
                return index;
            }
            // Calls the provider's destroy on every return path below.
            const std::unique_ptr<const clap_preset_discovery_provider_t,
                                  void (*) (const clap_preset_discovery_provider_t*)>
                destroyAtEnd (provider,
                              [] (const clap_preset_discovery_provider_t* created) { created->destroy (created); });

            // The provider's own descriptor must agree with the factory's on id, name and vendor;
            // a null desc counts as a mismatch.
            index.descriptorMatches = provider->desc != nullptr && textOrEmpty (provider->desc->id) == index.id &&
                                      textOrEmpty (provider->desc->name) == index.name &&
                                      textOrEmpty (provider->desc->vendor) == index.vendor;

            // Declarations are accepted only during init; any made before or after it are refused.
            declarations.open = true;
            const auto initialised = provider->init (provider);
            declarations.open = false;
            if (!initialised)
            {
                index.errors.push_back ("init failed for " + index.id);
                return index;
            }

            // Declarations made during get_metadata are refused, so locations does not grow while
            // this loop iterates over it.
            for (const auto& location : index.locations)
                crawlLocation (*provider, index, location);
            return index;
        }
    } // namespace

    std::optional<std::vector<ProviderIndex>> PresetIndex::crawl (const PluginLibrary& library, const char* factoryId)
    {
        // Null when the library has not been initialised or offers no factory under factoryId.
        const auto* factory = static_cast<const clap_preset_discovery_factory_t*> (library.factory (factoryId));
        if (factory == nullptr)
            return std::nullopt;

        std::vector<ProviderIndex> providers;
        // count is called again on each pass, and null descriptors are skipped, so providers can
        // be shorter than the count.
        for (uint32_t index = 0; index < factory->count (factory); ++index)
            if (const auto* descriptor = factory->get_descriptor (factory, index))
                providers.push_back (indexProvider (*factory, *descriptor));
        return providers;
    }
} // namespace claphost
