/*
 * Checks the plug-in's CLAP extension ids and struct layouts against ids and structs spelled out
 * here by hand, rather than through the project's own declarations. The extension table is probed
 * through get_extension, and the declared id macros and implementedClapVersion are compared as
 * text. sizeof and offsetof of the project's structs are then matched against the hand-written
 * Host* mirrors. The last tests act as a host that knows only those mirrors: they cast the
 * pointers from get_extension or library().factory to the mirrors and drive configurable ports,
 * tail, preset discovery and preset-load through them. Each test creates its own instance, so
 * tests share only the constant tables.
 */
#include "CorvaneHost.h"

#include "AudioPortList.h"
#include <ClapMissingDeclarations.h>

#include <clap/ext/audio-ports.h>
#include <clap/ext/latency.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

// Hosts find extensions by their id text and read the structs behind them by the layout the
// CLAP 1.2 headers give. Both are written out here by hand, from the published ids and struct
// definitions, so that a slip in our own declarations can't agree with itself.
namespace
{
    // One probe of get_extension: the id text, and whether a non-null extension is expected for
    // it.
    struct ExtensionRow
    {
        const char* id;
        bool offered;
    };

    // Only the versioned ids and their draft spellings are answered. The bare
    // "clap.configurable-audio-ports" and "clap.preset-load" must return null, as must note-ports
    // and log. Adding an extension means adding its row here with true.
    const ExtensionRow extensionRows[] = {
        {"clap.params", true},
        {"clap.audio-ports", true},
        {"clap.state", true},
        {"clap.latency", true},
        {"clap.tail", true},
        {"clap.configurable-audio-ports/1", true},
        {"clap.configurable-audio-ports.draft1", true},
        {"clap.configurable-audio-ports", false},
        {"clap.preset-load/2", true},
        {"clap.preset-load.draft/2", true},
        {"clap.preset-load", false},
        {"clap.note-ports", false},
        {"clap.log", false},
    };

    // The name is printed when a row fails; declared is the macro's text as compiled, and official
    // is the literal it must equal.
    struct DeclarationRow
    {
        const char* name;
        const char* declared;
        const char* official;
    };

    // Covers the extension and factory ids the tests below rely on, including both spellings of
    // preset discovery and preset-load.
    const DeclarationRow declarationRows[] = {
        {"CLAP_EXT_TAIL", CLAP_EXT_TAIL, "clap.tail"},
        {"CLAP_EXT_LOG", CLAP_EXT_LOG, "clap.log"},
        {"CLAP_EXT_CONFIGURABLE_AUDIO_PORTS", CLAP_EXT_CONFIGURABLE_AUDIO_PORTS, "clap.configurable-audio-ports/1"},
        {"CLAP_EXT_CONFIGURABLE_AUDIO_PORTS_COMPAT", CLAP_EXT_CONFIGURABLE_AUDIO_PORTS_COMPAT,
         "clap.configurable-audio-ports.draft1"},
        {"CLAP_EXT_PARAMS", CLAP_EXT_PARAMS, "clap.params"},
        {"CLAP_EXT_AUDIO_PORTS", CLAP_EXT_AUDIO_PORTS, "clap.audio-ports"},
        {"CLAP_EXT_STATE", CLAP_EXT_STATE, "clap.state"},
        {"CLAP_EXT_LATENCY", CLAP_EXT_LATENCY, "clap.latency"},
        {"CLAP_PRESET_DISCOVERY_FACTORY_ID", CLAP_PRESET_DISCOVERY_FACTORY_ID, "clap.preset-discovery-factory/2"},
        {"CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT", CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT,
         "clap.preset-discovery-factory/draft-2"},
        {"CLAP_EXT_PRESET_LOAD", CLAP_EXT_PRESET_LOAD, "clap.preset-load/2"},
        {"CLAP_EXT_PRESET_LOAD_COMPAT", CLAP_EXT_PRESET_LOAD_COMPAT, "clap.preset-load.draft/2"},
    };

    // The CLAP 1.2 structs as a host built against those headers sees them.
    struct HostPortRequest
    {
        bool is_input;
        uint32_t port_index;
        uint32_t channel_count;
        const char* port_type;
        const void* port_details;
    };

    // Hosts call these by offset, so the member order decides which function a host reaches. A
    // swap shows up in the layout test, not at compile time.
    struct HostConfigurableAudioPorts
    {
        bool (*can_apply_configuration) (const clap_plugin_t* plugin, const HostPortRequest* requests,
                                         uint32_t request_count);
        bool (*apply_configuration) (const clap_plugin_t* plugin, const HostPortRequest* requests,
                                     uint32_t request_count);
    };

    struct HostTail
    {
        uint32_t (*get) (const clap_plugin_t* plugin);
    };

    struct HostVersion
    {
        uint32_t major, minor, revision;
    };

    struct HostUniversalPluginId
    {
        const char* abi;
        const char* id;
    };

    struct HostPresetFiletype
    {
        const char* name;
        const char* description;
        const char* file_extension;
    };

    struct HostPresetLocation
    {
        uint32_t flags;
        const char* name;
        uint32_t kind;
        const char* location;
    };

    struct HostSoundpack
    {
        uint32_t flags;
        const char* id;
        const char* name;
        const char* description;
        const char* homepage_url;
        const char* vendor;
        const char* image_path;
        // The one 64-bit member, after seven 32-bit or pointer fields. Its offset and the struct's
        // size depend on padding, which is why the layout test checks this offset directly.
        uint64_t release_timestamp;
    };

    struct HostProviderDescriptor
    {
        // Embedded by value: three uint32_t, so on a target with 8-byte pointers the id field
        // lands at offset 16 after 4 bytes of padding.
        HostVersion clap_version;
        const char* id;
        const char* name;
        const char* vendor;
    };

    struct HostMetadataReceiver
    {
        void* receiver_data;
        void (*on_error) (const HostMetadataReceiver* receiver, int32_t os_error, const char* error_message);
        bool (*begin_preset) (const HostMetadataReceiver* receiver, const char* name, const char* load_key);
        void (*add_plugin_id) (const HostMetadataReceiver* receiver, const HostUniversalPluginId* plugin_id);
        void (*set_soundpack_id) (const HostMetadataReceiver* receiver, const char* soundpack_id);
        void (*set_flags) (const HostMetadataReceiver* receiver, uint32_t flags);
        void (*add_creator) (const HostMetadataReceiver* receiver, const char* creator);
        void (*set_description) (const HostMetadataReceiver* receiver, const char* description);
        void (*set_timestamps) (const HostMetadataReceiver* receiver, uint64_t creation_time,
                                uint64_t modification_time);
        void (*add_feature) (const HostMetadataReceiver* receiver, const char* feature);
        void (*add_extra_info) (const HostMetadataReceiver* receiver, const char* key, const char* value);
    };

    struct HostPresetProvider
    {
        // Points at the descriptor the factory handed out, which the host reads through this
        // pointer.
        const HostProviderDescriptor* desc;
        void* provider_data;
        bool (*init) (const HostPresetProvider* provider);
        void (*destroy) (const HostPresetProvider* provider);
        bool (*get_metadata) (const HostPresetProvider* provider, uint32_t location_kind, const char* location,
                              const HostMetadataReceiver* metadata_receiver);
        const void* (*get_extension) (const HostPresetProvider* provider, const char* extension_id);
    };

    struct HostIndexer
    {
        HostVersion clap_version;
        const char* name;
        const char* vendor;
        const char* url;
        const char* version;
        void* indexer_data;
        bool (*declare_filetype) (const HostIndexer* indexer, const HostPresetFiletype* filetype);
        bool (*declare_location) (const HostIndexer* indexer, const HostPresetLocation* location);
        bool (*declare_soundpack) (const HostIndexer* indexer, const HostSoundpack* soundpack);
        const void* (*get_extension) (const HostIndexer* indexer, const char* extension_id);
    };

    struct HostPresetDiscoveryFactory
    {
        uint32_t (*count) (const HostPresetDiscoveryFactory* factory);
        const HostProviderDescriptor* (*get_descriptor) (const HostPresetDiscoveryFactory* factory, uint32_t index);
        const HostPresetProvider* (*create) (const HostPresetDiscoveryFactory* factory, const HostIndexer* indexer,
                                             const char* provider_id);
    };

    struct HostPluginPresetLoad
    {
        bool (*from_location) (const clap_plugin_t* plugin, uint32_t location_kind, const char* location,
                               const char* load_key);
    };

    struct HostPresetLoadReports
    {
        void (*on_error) (const clap_host_t* host, uint32_t location_kind, const char* location, const char* load_key,
                          int32_t os_error, const char* msg);
        void (*loaded) (const clap_host_t* host, uint32_t location_kind, const char* location, const char* load_key);
    };

    // The channel counts of the first input and output port, compared as a pair so that one
    // expectation covers both sides.
    struct Channels
    {
        uint32_t in;
        uint32_t out;

        bool operator== (const Channels& other) const { return in == other.in && out == other.out; }
    };

    // Lets gtest print a Channels in a failure message, for example "2 in / 2 out".
    std::ostream& operator<< (std::ostream& out, const Channels& channels)
    {
        return out << channels.in << " in / " << channels.out << " out";
    }

    // Reads the ports through AudioPortList. A side without ports counts as 0, so a plug-in with
    // no ports compares equal to {0, 0} instead of reading past an empty list.
    Channels channelsOf (const claphost::HostedPlugin& plugin)
    {
        const claphost::AudioPortList ports (plugin);
        const auto inputs = ports.inputs();
        const auto outputs = ports.outputs();
        return {inputs.empty() ? 0u : inputs.front().channelCount, outputs.empty() ? 0u : outputs.front().channelCount};
    }
} // namespace

TEST (ExtensionId, ThePluginAnswersTheOfficialIds)
{
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const auto* clapPlugin = plugin->clapPlugin();

    for (const auto& row : extensionRows)
    {
        // The id is passed as a literal from the table, so a match here proves the plug-in
        // compares text and not the address of its own macro.
        const auto* extension = clapPlugin->get_extension (clapPlugin, row.id);
        EXPECT_EQ (extension != nullptr, row.offered)
            << "\"" << row.id << "\": expected " << (row.offered ? "an extension" : "null") << ", got "
            << (extension != nullptr ? "an extension" : "null");
    }
}

TEST (ExtensionId, OurDeclarationsSpellTheOfficialIds)
{
    // Converting declared to std::string makes EXPECT_EQ compare contents; comparing two const
    // char* would compare addresses.
    for (const auto& row : declarationRows)
        EXPECT_EQ (std::string (row.declared), row.official) << row.name;

    // Formatted as major.minor.revision; version {1, 2, 7} must give exactly "1.2.7".
    const auto version = clap_adapter::implementedClapVersion;
    EXPECT_EQ ((std::to_string (version.major) + "." + std::to_string (version.minor) + "." +
                std::to_string (version.revision)),
               "1.2.7")
        << "implementedClapVersion";
}

TEST (ExtensionId, OurStructsHaveTheOfficialLayout)
{
    using Request = clap_audio_port_configuration_request_t;
    using Ports = clap_plugin_configurable_audio_ports_t;
    // ours is the project's type from the headers in scope; official is the hand-written mirror.
    // Only the sizes and the offsets listed below are compared, not every member.
    struct Row
    {
        const char* what;
        size_t ours;
        size_t official;
    };
    // A size match alone can hide two swapped members of equal size, so each struct also has one
    // or more offsets checked, usually of later members.
    const Row rows[] = {
        {"sizeof request", sizeof (Request), sizeof (HostPortRequest)},
        {"offsetof is_input", offsetof (Request, is_input), offsetof (HostPortRequest, is_input)},
        {"offsetof port_index", offsetof (Request, port_index), offsetof (HostPortRequest, port_index)},
        {"offsetof channel_count", offsetof (Request, channel_count), offsetof (HostPortRequest, channel_count)},
        {"offsetof port_type", offsetof (Request, port_type), offsetof (HostPortRequest, port_type)},
        {"offsetof port_details", offsetof (Request, port_details), offsetof (HostPortRequest, port_details)},
        {"sizeof configurable ports", sizeof (Ports), sizeof (HostConfigurableAudioPorts)},
        {"offsetof can_apply_configuration", offsetof (Ports, can_apply_configuration),
         offsetof (HostConfigurableAudioPorts, can_apply_configuration)},
        {"offsetof apply_configuration", offsetof (Ports, apply_configuration),
         offsetof (HostConfigurableAudioPorts, apply_configuration)},
        {"sizeof tail", sizeof (clap_plugin_tail_t), sizeof (HostTail)},
        {"offsetof tail get", offsetof (clap_plugin_tail_t, get), offsetof (HostTail, get)},

        {"sizeof universal plugin id", sizeof (clap_universal_plugin_id_t), sizeof (HostUniversalPluginId)},
        {"offsetof universal id", offsetof (clap_universal_plugin_id_t, id), offsetof (HostUniversalPluginId, id)},
        {"sizeof filetype", sizeof (clap_preset_discovery_filetype_t), sizeof (HostPresetFiletype)},
        {"offsetof file_extension", offsetof (clap_preset_discovery_filetype_t, file_extension),
         offsetof (HostPresetFiletype, file_extension)},
        {"sizeof location", sizeof (clap_preset_discovery_location_t), sizeof (HostPresetLocation)},
        {"offsetof location name", offsetof (clap_preset_discovery_location_t, name), offsetof (HostPresetLocation, name)},
        {"offsetof location kind", offsetof (clap_preset_discovery_location_t, kind), offsetof (HostPresetLocation, kind)},
        {"offsetof location location", offsetof (clap_preset_discovery_location_t, location),
         offsetof (HostPresetLocation, location)},
        {"sizeof soundpack", sizeof (clap_preset_discovery_soundpack_t), sizeof (HostSoundpack)},
        {"offsetof release_timestamp", offsetof (clap_preset_discovery_soundpack_t, release_timestamp),
         offsetof (HostSoundpack, release_timestamp)},
        {"sizeof provider descriptor", sizeof (clap_preset_discovery_provider_descriptor_t),
         sizeof (HostProviderDescriptor)},
        {"offsetof descriptor id", offsetof (clap_preset_discovery_provider_descriptor_t, id),
         offsetof (HostProviderDescriptor, id)},
        {"offsetof descriptor vendor", offsetof (clap_preset_discovery_provider_descriptor_t, vendor),
         offsetof (HostProviderDescriptor, vendor)},
        {"sizeof metadata receiver", sizeof (clap_preset_discovery_metadata_receiver_t), sizeof (HostMetadataReceiver)},
        {"offsetof begin_preset", offsetof (clap_preset_discovery_metadata_receiver_t, begin_preset),
         offsetof (HostMetadataReceiver, begin_preset)},
        {"offsetof set_timestamps", offsetof (clap_preset_discovery_metadata_receiver_t, set_timestamps),
         offsetof (HostMetadataReceiver, set_timestamps)},
        {"offsetof add_extra_info", offsetof (clap_preset_discovery_metadata_receiver_t, add_extra_info),
         offsetof (HostMetadataReceiver, add_extra_info)},
        {"sizeof provider", sizeof (clap_preset_discovery_provider_t), sizeof (HostPresetProvider)},
        {"offsetof provider init", offsetof (clap_preset_discovery_provider_t, init), offsetof (HostPresetProvider, init)},
        {"offsetof get_metadata", offsetof (clap_preset_discovery_provider_t, get_metadata),
         offsetof (HostPresetProvider, get_metadata)},
        {"offsetof provider get_extension", offsetof (clap_preset_discovery_provider_t, get_extension),
         offsetof (HostPresetProvider, get_extension)},
        {"sizeof indexer", sizeof (clap_preset_discovery_indexer_t), sizeof (HostIndexer)},
        {"offsetof indexer_data", offsetof (clap_preset_discovery_indexer_t, indexer_data),
         offsetof (HostIndexer, indexer_data)},
        {"offsetof declare_location", offsetof (clap_preset_discovery_indexer_t, declare_location),
         offsetof (HostIndexer, declare_location)},
        {"offsetof indexer get_extension", offsetof (clap_preset_discovery_indexer_t, get_extension),
         offsetof (HostIndexer, get_extension)},
        {"sizeof discovery factory", sizeof (clap_preset_discovery_factory_t), sizeof (HostPresetDiscoveryFactory)},
        {"offsetof factory create", offsetof (clap_preset_discovery_factory_t, create),
         offsetof (HostPresetDiscoveryFactory, create)},
        {"sizeof plugin preset-load", sizeof (clap_plugin_preset_load_t), sizeof (HostPluginPresetLoad)},
        {"sizeof host preset-load", sizeof (clap_host_preset_load_t), sizeof (HostPresetLoadReports)},
        {"offsetof host preset-load loaded", offsetof (clap_host_preset_load_t, loaded),
         offsetof (HostPresetLoadReports, loaded)},
    };

    // Each row reports on its own, so one run lists every mismatch instead of stopping at the
    // first.
    for (const auto& row : rows)
        EXPECT_EQ (row.ours, row.official) << row.what;
}

TEST (ExtensionId, AHostWithTheOfficialStructsConfiguresThePorts)
{
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const auto* clapPlugin = plugin->clapPlugin();
    // The cast assumes the plug-in's extension has the mirror's layout, which the layout test
    // above checks.
    const auto* ports = static_cast<const HostConfigurableAudioPorts*> (
        clapPlugin->get_extension (clapPlugin, "clap.configurable-audio-ports/1"));
    ASSERT_NE (ports, nullptr);

    // One request for input port 0 and one for output port 0, each one channel of type "mono" with
    // no details, hence the count 2 below.
    const HostPortRequest mono[] = {{true, 0, 1, "mono", nullptr}, {false, 0, 1, "mono", nullptr}};
    EXPECT_TRUE (ports->can_apply_configuration (clapPlugin, mono, 2)) << "can_apply for mono in and out";
    // can_apply_configuration only answers. The ports must still be the stereo default afterwards,
    // or a host's probe would change them.
    EXPECT_EQ (channelsOf (*plugin), (Channels{2, 2})) << "after can_apply";

    EXPECT_TRUE (ports->apply_configuration (clapPlugin, mono, 2)) << "apply for mono in and out";
    // Only apply_configuration changes the ports, here from 2/2 to 1/1.
    EXPECT_EQ (channelsOf (*plugin), (Channels{1, 1})) << "after apply";
}

TEST (ExtensionId, AHostWithTheOfficialStructsReadsTheTail)
{
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const auto* clapPlugin = plugin->clapPlugin();
    const auto* tail = static_cast<const HostTail*> (clapPlugin->get_extension (clapPlugin, "clap.tail"));
    ASSERT_NE (tail, nullptr);

    // The instance was created but never started, so the tail must be zero.
    EXPECT_EQ (tail->get (clapPlugin), 0u) << "tail while inactive";
}

// A preset browser built against the official headers: finds the discovery factory by its id
// text, indexes the presets inside the plug-in and loads each through preset-load.
namespace
{
    // Collects what the discovery callbacks report: the locations the provider declares, each
    // preset's load key, and the count of on_error calls.
    struct IndexedPresets
    {
        // Copied by value, but the char pointers inside are kept as the provider gave them.
        std::vector<HostPresetLocation> locations;
        std::vector<std::string> loadKeys;
        int errors = 0;
    };

    // Both overloads recover the same IndexedPresets from the data pointer, which the test sets to
    // &presets in both the indexer and the receiver.
    IndexedPresets& indexed (const HostIndexer* indexer) { return *static_cast<IndexedPresets*> (indexer->indexer_data); }

    IndexedPresets& indexed (const HostMetadataReceiver* receiver)
    {
        return *static_cast<IndexedPresets*> (receiver->receiver_data);
    }
} // namespace

TEST (ExtensionId, AHostWithTheOfficialStructsIndexesAndLoadsTheFactoryPresets)
{
    IndexedPresets presets;
    // Initialised in HostIndexer's field order: CLAP version {1, 2, 7}, name, null vendor, url and
    // version, data, then four callbacks. Filetypes and soundpacks are accepted and dropped, and
    // get_extension offers the provider nothing.
    const HostIndexer indexer{
        {1, 2, 7},
        "official-struct browser",
        nullptr,
        nullptr,
        nullptr,
        &presets,
        [] (const HostIndexer*, const HostPresetFiletype*) { return true; },
        [] (const HostIndexer* self, const HostPresetLocation* location)
        {
            // The location is copied, because nothing guarantees the provider's struct outlives
            // the call.
            indexed (self).locations.push_back (*location);
            return true;
        },
        [] (const HostIndexer*, const HostSoundpack*) { return true; },
        [] (const HostIndexer*, const char*) -> const void* { return nullptr; },
    };
    // Only on_error and begin_preset record anything; the other nine callbacks exist so the
    // provider never calls through a null pointer.
    const HostMetadataReceiver receiver{
        &presets,
        [] (const HostMetadataReceiver* self, int32_t, const char*) { ++indexed (self).errors; },
        [] (const HostMetadataReceiver* self, const char*, const char* loadKey)
        {
            // A null load key is stored as an empty string, so every begun preset still leaves one
            // entry and is then tried with from_location.
            indexed (self).loadKeys.emplace_back (loadKey != nullptr ? loadKey : "");
            // Returning true asks the provider to go on with the preset's metadata.
            return true;
        },
        [] (const HostMetadataReceiver*, const HostUniversalPluginId*) {},
        [] (const HostMetadataReceiver*, const char*) {},
        [] (const HostMetadataReceiver*, uint32_t) {},
        [] (const HostMetadataReceiver*, const char*) {},
        [] (const HostMetadataReceiver*, const char*) {},
        [] (const HostMetadataReceiver*, uint64_t, uint64_t) {},
        [] (const HostMetadataReceiver*, const char*) {},
        [] (const HostMetadataReceiver*, const char*, const char*) {},
    };

    // Both spellings must yield the factory, because hosts of either era look it up by one or the
    // other.
    for (const auto* factoryId : {"clap.preset-discovery-factory/2", "clap.preset-discovery-factory/draft-2"})
        EXPECT_NE (CorvaneHost::library().factory (factoryId), nullptr) << factoryId;
    const auto* factory = static_cast<const HostPresetDiscoveryFactory*> (
        CorvaneHost::library().factory ("clap.preset-discovery-factory/2"));
    ASSERT_NE (factory, nullptr);
    // The code expects exactly one provider, whose descriptor supplies the id for create.
    ASSERT_EQ (factory->count (factory), 1u);
    const auto* descriptor = factory->get_descriptor (factory, 0);
    ASSERT_NE (descriptor, nullptr);
    const auto* provider = factory->create (factory, &indexer, descriptor->id);
    ASSERT_NE (provider, nullptr);
    // init is where the provider declares its locations through declare_location, so
    // presets.locations is filled only after this call.
    ASSERT_TRUE (provider->init (provider));

    // Kind 1 is the location the message names as inside the plug-in; its location text must be
    // null.
    const auto inPlugin = std::find_if (presets.locations.begin(), presets.locations.end(),
                                        [] (const HostPresetLocation& location) { return location.kind == 1; });
    ASSERT_NE (inPlugin, presets.locations.end()) << "the factory presets, inside the plug-in";
    EXPECT_EQ (inPlugin->location, nullptr);
    // Asks for that location's presets with the same kind and null location. Each preset arrives
    // through begin_preset and adds its load key.
    EXPECT_TRUE (provider->get_metadata (provider, 1, nullptr, &receiver));
    // Destroyed before the checks. The collected keys are std::string copies, so they outlive the
    // provider.
    provider->destroy (provider);
    EXPECT_EQ (presets.errors, 0);
    ASSERT_FALSE (presets.loadKeys.empty());

    // A separate instance loads the keys, showing that keys from discovery work on any instance
    // and not only on one tied to the provider.
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const auto* clapPlugin = plugin->clapPlugin();
    const auto* presetLoad =
        static_cast<const HostPluginPresetLoad*> (clapPlugin->get_extension (clapPlugin, "clap.preset-load/2"));
    ASSERT_NE (presetLoad, nullptr);
    // Every key found by discovery must load through preset-load with the same kind and null
    // location.
    for (const auto& key : presets.loadKeys)
        EXPECT_TRUE (presetLoad->from_location (clapPlugin, 1, nullptr, key.c_str())) << key;
    // An unknown key must return false, so the loop above would catch a from_location that accepts
    // anything.
    EXPECT_FALSE (presetLoad->from_location (clapPlugin, 1, nullptr, "no-such-preset"));
}
