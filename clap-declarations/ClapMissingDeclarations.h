#pragma once

// CLAP 1.2 declarations that the CLAP 1.1.1 headers we build against lack. Names,
// field order and types follow the CLAP ABI exactly, so this file can simply be
// deleted once the headers are upgraded.

#include <clap/ext/audio-ports.h>
#include <clap/host.h>
#include <clap/plugin.h>
#include <clap/version.h>

#include <cstddef>
#include <cstdint>

namespace clap_adapter
{
    // The standard the adapter implements; the headers still announce 1.1.1.
    // Hosts only refuse a different major version.
    constexpr clap_version_t implementedClapVersion{1, 2, 7};
} // namespace clap_adapter

static CLAP_CONSTEXPR const char CLAP_EXT_TAIL[] = "clap.tail";
static CLAP_CONSTEXPR const char CLAP_EXT_POSIX_FD_SUPPORT[] = "clap.posix-fd-support";
static CLAP_CONSTEXPR const char CLAP_EXT_LOG[] = "clap.log";

// Stable since CLAP 1.2.0; hosts written against the draft still ask under its old id.
static CLAP_CONSTEXPR const char CLAP_EXT_CONFIGURABLE_AUDIO_PORTS[] = "clap.configurable-audio-ports/1";
static CLAP_CONSTEXPR const char CLAP_EXT_CONFIGURABLE_AUDIO_PORTS_COMPAT[] = "clap.configurable-audio-ports.draft1";

// Stable since CLAP 1.2.0; hosts written against the drafts still ask under their old ids.
static CLAP_CONSTEXPR const char CLAP_PRESET_DISCOVERY_FACTORY_ID[] = "clap.preset-discovery-factory/2";
static CLAP_CONSTEXPR const char CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT[] = "clap.preset-discovery-factory/draft-2";
static CLAP_CONSTEXPR const char CLAP_EXT_PRESET_LOAD[] = "clap.preset-load/2";
static CLAP_CONSTEXPR const char CLAP_EXT_PRESET_LOAD_COMPAT[] = "clap.preset-load.draft/2";

extern "C"
{
    typedef struct clap_plugin_tail
    {
        // Tail length in samples; INT32_MAX or more means an infinite tail.
        // [main-thread, audio-thread]
        uint32_t (CLAP_ABI* get) (const clap_plugin_t* plugin);
    } clap_plugin_tail_t;

    enum
    {
        CLAP_LOG_DEBUG = 0,
        CLAP_LOG_INFO = 1,
        CLAP_LOG_WARNING = 2,
        CLAP_LOG_ERROR = 3,
        CLAP_LOG_FATAL = 4,
        // For reporting misbehaviour, by the host or by the plug-in.
        CLAP_LOG_HOST_MISBEHAVING = 5,
        CLAP_LOG_PLUGIN_MISBEHAVING = 6,
    };
    typedef int32_t clap_log_severity;

    typedef struct clap_host_log
    {
        // [thread-safe]
        void (CLAP_ABI* log) (const clap_host_t* host, clap_log_severity severity, const char* msg);
    } clap_host_log_t;

    enum
    {
        CLAP_POSIX_FD_READ = 1 << 0,
        CLAP_POSIX_FD_WRITE = 1 << 1,
        CLAP_POSIX_FD_ERROR = 1 << 2,
    };
    typedef uint32_t clap_posix_fd_flags_t;

    typedef struct clap_plugin_posix_fd_support
    {
        // Level-triggered: called while the fd is ready. [main-thread]
        void (CLAP_ABI* on_fd) (const clap_plugin_t* plugin, int fd, clap_posix_fd_flags_t flags);
    } clap_plugin_posix_fd_support_t;

    typedef struct clap_host_posix_fd_support
    {
        // Each returns true on success. [main-thread]
        bool (CLAP_ABI* register_fd) (const clap_host_t* host, int fd, clap_posix_fd_flags_t flags);
        bool (CLAP_ABI* modify_fd) (const clap_host_t* host, int fd, clap_posix_fd_flags_t flags);
        bool (CLAP_ABI* unregister_fd) (const clap_host_t* host, int fd);
    } clap_host_posix_fd_support_t;

    typedef struct clap_audio_port_configuration_request
    {
        bool is_input;
        uint32_t port_index;
        uint32_t channel_count;
        // A CLAP_PORT_* type, or null when the host leaves the type open.
        const char* port_type;
        // Surround channel map or ambisonic info; unused for mono and stereo.
        const void* port_details;
    } clap_audio_port_configuration_request_t;

    // Seconds since the Unix epoch; 0 when unknown.
    typedef uint64_t clap_timestamp_t;
    static const CLAP_CONSTEXPR clap_timestamp_t CLAP_TIMESTAMP_UNKNOWN = 0;

    typedef struct clap_universal_plugin_id
    {
        // The plug-in ABI in lower case ("clap"), and the plug-in's id in it.
        const char* abi;
        const char* id;
    } clap_universal_plugin_id_t;

    enum clap_preset_discovery_location_kind
    {
        // A file or folder on the file system.
        CLAP_PRESET_DISCOVERY_LOCATION_FILE = 0,
        // Inside the plug-in itself; the location is then null.
        CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN = 1,
    };

    enum clap_preset_discovery_flags
    {
        CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT = 1 << 0,
        CLAP_PRESET_DISCOVERY_IS_USER_CONTENT = 1 << 1,
        CLAP_PRESET_DISCOVERY_IS_DEMO_CONTENT = 1 << 2,
        CLAP_PRESET_DISCOVERY_IS_FAVORITE = 1 << 3,
    };

    // The host's side of one get_metadata call. Not thread-safe.
    typedef struct clap_preset_discovery_metadata_receiver
    {
        void* receiver_data;

        void (CLAP_ABI* on_error) (const struct clap_preset_discovery_metadata_receiver* receiver, int32_t os_error,
                                   const char* error_message);
        // Before any other call for each preset; a container's presets need a name and a
        // load_key. False: stop calling the receiver.
        bool (CLAP_ABI* begin_preset) (const struct clap_preset_discovery_metadata_receiver* receiver, const char* name,
                                       const char* load_key);
        void (CLAP_ABI* add_plugin_id) (const struct clap_preset_discovery_metadata_receiver* receiver,
                                        const clap_universal_plugin_id_t* plugin_id);
        void (CLAP_ABI* set_soundpack_id) (const struct clap_preset_discovery_metadata_receiver* receiver,
                                           const char* soundpack_id);
        // Unset flags are inherited from the location.
        void (CLAP_ABI* set_flags) (const struct clap_preset_discovery_metadata_receiver* receiver, uint32_t flags);
        void (CLAP_ABI* add_creator) (const struct clap_preset_discovery_metadata_receiver* receiver,
                                      const char* creator);
        void (CLAP_ABI* set_description) (const struct clap_preset_discovery_metadata_receiver* receiver,
                                          const char* description);
        void (CLAP_ABI* set_timestamps) (const struct clap_preset_discovery_metadata_receiver* receiver,
                                         clap_timestamp_t creation_time, clap_timestamp_t modification_time);
        void (CLAP_ABI* add_feature) (const struct clap_preset_discovery_metadata_receiver* receiver,
                                      const char* feature);
        void (CLAP_ABI* add_extra_info) (const struct clap_preset_discovery_metadata_receiver* receiver,
                                         const char* key, const char* value);
    } clap_preset_discovery_metadata_receiver_t;

    typedef struct clap_preset_discovery_filetype
    {
        const char* name;
        const char* description;
        // Without the dot; empty or null matches every file.
        const char* file_extension;
    } clap_preset_discovery_filetype_t;

    typedef struct clap_preset_discovery_location
    {
        uint32_t flags;
        const char* name;
        uint32_t kind;
        // A folder or file for LOCATION_FILE, null for LOCATION_PLUGIN.
        const char* location;
    } clap_preset_discovery_location_t;

    typedef struct clap_preset_discovery_soundpack
    {
        uint32_t flags;
        const char* id;
        const char* name;
        const char* description;
        const char* homepage_url;
        const char* vendor;
        const char* image_path;
        clap_timestamp_t release_timestamp;
    } clap_preset_discovery_soundpack_t;

    typedef struct clap_preset_discovery_provider_descriptor
    {
        clap_version_t clap_version;
        const char* id;
        const char* name;
        const char* vendor;
    } clap_preset_discovery_provider_descriptor_t;

    // Not thread-safe.
    typedef struct clap_preset_discovery_provider
    {
        const clap_preset_discovery_provider_descriptor_t* desc;
        void* provider_data;

        // Declares the provider's locations, file types and sound packs.
        bool (CLAP_ABI* init) (const struct clap_preset_discovery_provider* provider);
        void (CLAP_ABI* destroy) (const struct clap_preset_discovery_provider* provider);
        bool (CLAP_ABI* get_metadata) (const struct clap_preset_discovery_provider* provider, uint32_t location_kind,
                                       const char* location,
                                       const clap_preset_discovery_metadata_receiver_t* metadata_receiver);
        const void*(CLAP_ABI* get_extension) (const struct clap_preset_discovery_provider* provider,
                                              const char* extension_id);
    } clap_preset_discovery_provider_t;

    // Not thread-safe.
    typedef struct clap_preset_discovery_indexer
    {
        clap_version_t clap_version;
        const char* name;
        const char* vendor;
        const char* url;
        const char* version;
        void* indexer_data;

        bool (CLAP_ABI* declare_filetype) (const struct clap_preset_discovery_indexer* indexer,
                                           const clap_preset_discovery_filetype_t* filetype);
        bool (CLAP_ABI* declare_location) (const struct clap_preset_discovery_indexer* indexer,
                                           const clap_preset_discovery_location_t* location);
        bool (CLAP_ABI* declare_soundpack) (const struct clap_preset_discovery_indexer* indexer,
                                            const clap_preset_discovery_soundpack_t* soundpack);
        const void*(CLAP_ABI* get_extension) (const struct clap_preset_discovery_indexer* indexer,
                                              const char* extension_id);
    } clap_preset_discovery_indexer_t;

    // Every function is thread-safe.
    typedef struct clap_preset_discovery_factory
    {
        uint32_t (CLAP_ABI* count) (const struct clap_preset_discovery_factory* factory);
        const clap_preset_discovery_provider_descriptor_t*(CLAP_ABI* get_descriptor) (
            const struct clap_preset_discovery_factory* factory, uint32_t index);
        // The provider may not call the indexer before its init.
        const clap_preset_discovery_provider_t*(CLAP_ABI* create) (const struct clap_preset_discovery_factory* factory,
                                                                   const clap_preset_discovery_indexer_t* indexer,
                                                                   const char* provider_id);
    } clap_preset_discovery_factory_t;

    typedef struct clap_plugin_preset_load
    {
        // Loads a preset from a location (and a key inside it) the preset discovery declared.
        // [main-thread]
        bool (CLAP_ABI* from_location) (const clap_plugin_t* plugin, uint32_t location_kind, const char* location,
                                        const char* load_key);
    } clap_plugin_preset_load_t;

    typedef struct clap_host_preset_load
    {
        // from_location() failed. [main-thread]
        void (CLAP_ABI* on_error) (const clap_host_t* host, uint32_t location_kind, const char* location,
                                   const char* load_key, int32_t os_error, const char* msg);
        // A preset was loaded; the load_key only for a container's presets. [main-thread]
        void (CLAP_ABI* loaded) (const clap_host_t* host, uint32_t location_kind, const char* location,
                                 const char* load_key);
    } clap_host_preset_load_t;

    typedef struct clap_plugin_configurable_audio_ports
    {
        // [main-thread && !active]
        bool (CLAP_ABI* can_apply_configuration) (const clap_plugin_t* plugin,
                                                  const struct clap_audio_port_configuration_request* requests,
                                                  uint32_t request_count);

        // Applies all requests together or none of them. [main-thread && !active]
        bool (CLAP_ABI* apply_configuration) (const clap_plugin_t* plugin,
                                              const struct clap_audio_port_configuration_request* requests,
                                              uint32_t request_count);
    } clap_plugin_configurable_audio_ports_t;
}

// The request is read straight from host memory: pin its layout to the ABI's.
static_assert (offsetof (clap_audio_port_configuration_request_t, is_input) == 0);
static_assert (offsetof (clap_audio_port_configuration_request_t, port_index) == 4);
static_assert (offsetof (clap_audio_port_configuration_request_t, channel_count) == 8);
static_assert (offsetof (clap_audio_port_configuration_request_t, port_type) == (sizeof (void*) == 8 ? 16 : 12));
static_assert (offsetof (clap_audio_port_configuration_request_t, port_details) ==
               offsetof (clap_audio_port_configuration_request_t, port_type) + sizeof (void*));
static_assert (sizeof (clap_plugin_configurable_audio_ports_t) == 2 * sizeof (void*));
static_assert (sizeof (clap_plugin_tail_t) == sizeof (void*));
static_assert (sizeof (clap_host_log_t) == sizeof (void*));
static_assert (sizeof (clap_plugin_posix_fd_support_t) == sizeof (void*));
static_assert (sizeof (clap_host_posix_fd_support_t) == 3 * sizeof (void*));
static_assert (offsetof (clap_preset_discovery_location_t, location) == (sizeof (void*) == 8 ? 24 : 12));
static_assert (offsetof (clap_preset_discovery_provider_descriptor_t, id) == (sizeof (void*) == 8 ? 16 : 12));
static_assert (offsetof (clap_preset_discovery_indexer_t, declare_filetype) ==
               offsetof (clap_preset_discovery_indexer_t, indexer_data) + sizeof (void*));
static_assert (sizeof (clap_preset_discovery_metadata_receiver_t) == 11 * sizeof (void*));
static_assert (sizeof (clap_preset_discovery_factory_t) == 3 * sizeof (void*));
static_assert (sizeof (clap_plugin_preset_load_t) == sizeof (void*));
static_assert (sizeof (clap_host_preset_load_t) == 2 * sizeof (void*));
