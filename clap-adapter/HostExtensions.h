#pragma once

#include <clap/ext/gui.h>
#include <clap/ext/params.h>
#include <clap/ext/timer-support.h>
#include <clap/host.h>
#include <ClapMissingDeclarations.h>

namespace clap_adapter
{
    // The host's extensions the adapter calls back into. Looked up at plug-in init,
    // because CLAP forbids calling the host while the plug-in is being created; until
    // then, and for whatever the host doesn't offer, the calls do nothing.
    class HostExtensions
    {
    public:
        explicit HostExtensions (const clap_host_t& clapHost) : host (clapHost) {}

        void query();

        // [thread-safe, not the audio thread]
        void requestParameterFlush() const;
        // [main thread]
        void rescanParameterValues() const;
        // [thread-safe]: the host answers with on_main_thread().
        void requestCallback() const;

        // What the host offers to run a message loop on its main thread.
        bool offersTimers() const noexcept;
        bool offersFileDescriptors() const noexcept;

        // [main thread] Each returns whether the host took the request.
        bool registerTimer (uint32_t periodMilliseconds, clap_id& timerId) const;
        bool unregisterTimer (clap_id timerId) const;
        bool registerReadableFd (int fd) const;
        bool unregisterFd (int fd) const;

        // [main thread] Asks the host to give the editor's window a new size.
        bool requestResize (uint32_t width, uint32_t height) const;

        // [thread-safe]
        void log (clap_log_severity severity, const char* message) const;

        // [main thread] What became of a preset the host asked to have loaded.
        void presetLoadFailed (uint32_t locationKind, const char* location, const char* loadKey,
                               const char* message) const;
        void presetLoaded (uint32_t locationKind, const char* location, const char* loadKey) const;

    private:
        template <typename Extension> const Extension* find (const char* id) const;

        const clap_host_t& host;
        const clap_host_params_t* params = nullptr;
        const clap_host_timer_support_t* timers = nullptr;
        const clap_host_posix_fd_support_t* fileDescriptors = nullptr;
        const clap_host_gui_t* gui = nullptr;
        const clap_host_log_t* logger = nullptr;
        const clap_host_preset_load_t* presetLoad = nullptr;
    };
} // namespace clap_adapter
