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
