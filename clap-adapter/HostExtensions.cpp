/*
 * query() looks up each host extension table once and keeps the pointers, which stay null when the
 * host doesn't offer one. Every later call checks both the table and the one function it needs
 * before calling it. A missing extension or function therefore turns the call into a no-op, and
 * the calls that return bool return false. Timer and fd registration also go through offersTimers
 * and offersFileDescriptors, so they fail as a whole unless registering and unregistering are both
 * available.
 */
#include "HostExtensions.h"

namespace clap_adapter
{
    // Gives null when the host has no get_extension at all; otherwise it casts whatever the host
    // returns for id, which is null for an extension it doesn't offer.
    template <typename Extension> const Extension* HostExtensions::find (const char* id) const
    {
        if (host.get_extension == nullptr)
            return nullptr;
        return static_cast<const Extension*> (host.get_extension (&host, id));
    }

    void HostExtensions::query()
    {
        params = find<clap_host_params_t> (CLAP_EXT_PARAMS);
        timers = find<clap_host_timer_support_t> (CLAP_EXT_TIMER_SUPPORT);
        fileDescriptors = find<clap_host_posix_fd_support_t> (CLAP_EXT_POSIX_FD_SUPPORT);
        gui = find<clap_host_gui_t> (CLAP_EXT_GUI);
        logger = find<clap_host_log_t> (CLAP_EXT_LOG);
        presetLoad = find<clap_host_preset_load_t> (CLAP_EXT_PRESET_LOAD);
        // A host that offers only the older preset-load id is still served, through the same table
        // type.
        if (presetLoad == nullptr)
            presetLoad = find<clap_host_preset_load_t> (CLAP_EXT_PRESET_LOAD_COMPAT);
    }

    void HostExtensions::presetLoadFailed (uint32_t locationKind, const char* location, const char* loadKey,
                                           const char* message) const
    {
        if (presetLoad != nullptr && presetLoad->on_error != nullptr)
            presetLoad->on_error (&host, locationKind, location, loadKey, 0, message);
    }

    void HostExtensions::presetLoaded (uint32_t locationKind, const char* location, const char* loadKey) const
    {
        if (presetLoad != nullptr && presetLoad->loaded != nullptr)
            presetLoad->loaded (&host, locationKind, location, loadKey);
    }

    void HostExtensions::requestParameterFlush() const
    {
        if (params != nullptr && params->request_flush != nullptr)
            params->request_flush (&host);
    }

    void HostExtensions::requestCallback() const
    {
        if (host.request_callback != nullptr)
            host.request_callback (&host);
    }

    void HostExtensions::rescanParameterValues() const
    {
        if (params != nullptr && params->rescan != nullptr)
            params->rescan (&host, CLAP_PARAM_RESCAN_VALUES);
    }

    bool HostExtensions::offersTimers() const noexcept
    {
        // Both functions must be present, so a timer that can be registered can also be removed
        // again.
        return timers != nullptr && timers->register_timer != nullptr && timers->unregister_timer != nullptr;
    }

    bool HostExtensions::offersFileDescriptors() const noexcept
    {
        return fileDescriptors != nullptr && fileDescriptors->register_fd != nullptr &&
               fileDescriptors->unregister_fd != nullptr;
    }

    bool HostExtensions::registerTimer (uint32_t periodMilliseconds, clap_id& timerId) const
    {
        // The check comes first, so timers is only dereferenced when it is usable; on false,
        // timerId is left as the caller passed it.
        return offersTimers() && timers->register_timer (&host, periodMilliseconds, &timerId);
    }

    bool HostExtensions::unregisterTimer (clap_id timerId) const
    {
        return offersTimers() && timers->unregister_timer (&host, timerId);
    }

    bool HostExtensions::registerReadableFd (int fd) const
    {
        return offersFileDescriptors() && fileDescriptors->register_fd (&host, fd, CLAP_POSIX_FD_READ);
    }

    bool HostExtensions::unregisterFd (int fd) const
    {
        return offersFileDescriptors() && fileDescriptors->unregister_fd (&host, fd);
    }

    bool HostExtensions::requestResize (uint32_t width, uint32_t height) const
    {
        // False as well when the host has no gui extension or no request_resize.
        return gui != nullptr && gui->request_resize != nullptr && gui->request_resize (&host, width, height);
    }

    void HostExtensions::log (clap_log_severity severity, const char* message) const
    {
        if (logger != nullptr && logger->log != nullptr)
            logger->log (&host, severity, message);
    }
} // namespace clap_adapter
