/*
 * Implements a clap_host_t whose callbacks record what the plug-in asked for in callLog rather
 * than act on it. host_data points back at this object, and each static callback recovers it
 * through from. getExtension hands out function tables shared by all instances; timer and file
 * descriptor support are offered only when mainThreadSupport enables them. Timers and descriptors
 * are kept in maps, and any request these maps or the flag rules reject is counted as refused and
 * answered false. The main thread is the constructing thread; the audio thread is read from an
 * atomic.
 */
#include "RecordingHost.h"

#include <ClapMissingDeclarations.h>

#include <clap/ext/audio-ports.h>
#include <clap/ext/gui.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/ext/thread-check.h>
#include <clap/ext/timer-support.h>

#include <cstring>

namespace claphost
{
    namespace
    {
        constexpr clap_posix_fd_flags_t allFdFlags = CLAP_POSIX_FD_READ | CLAP_POSIX_FD_WRITE | CLAP_POSIX_FD_ERROR;
        // Valid flags are a non-empty subset of the three: READ | ERROR passes, 0 fails, and so
        // does any bit outside the three.
        bool validFdFlags (clap_posix_fd_flags_t flags) { return flags != 0 && (flags & ~allFdFlags) == 0; }
    } // namespace

    RecordingHost::RecordingHost (MainThreadSupport support)
        : mainThreadSupport (support), mainThread (std::this_thread::get_id())
    {
        host.clap_version = CLAP_VERSION;
        // Every callback finds this object through host_data, so it must stay at this address
        // while the plug-in can call back.
        host.host_data = this;
        host.name = "clap-host";
        host.vendor = "Halvorn";
        host.url = "";
        host.version = "1.0.0";
        host.get_extension = &RecordingHost::getExtension;
        host.request_restart = &RecordingHost::requestRestart;
        host.request_process = &RecordingHost::requestProcess;
        host.request_callback = &RecordingHost::requestCallback;
    }

    bool RecordingHost::takeCallbackRequest()
    {
        // Reading clears the flag, so several request_callback calls before one take collapse into
        // one pending request, while callLog still counts each.
        const auto wasPending = callbackPending;
        callbackPending = false;
        return wasPending;
    }

    RecordingHost& RecordingHost::from (const clap_host_t* clapHost)
    {
        return *static_cast<RecordingHost*> (clapHost->host_data);
    }

    const void* RecordingHost::getExtension (const clap_host_t* clapHost, const char* extensionId)
    {
        // The tables hold no instance; each function receives clapHost and resolves the instance
        // itself, so one static table serves every RecordingHost.
        static constexpr clap_host_params_t params{&RecordingHost::rescanParams, &RecordingHost::clearParam,
                                                   &RecordingHost::requestParamFlush};
        static constexpr clap_host_log_t log{&RecordingHost::log};
        static constexpr clap_host_thread_check_t threadCheck{&RecordingHost::isMainThread,
                                                              &RecordingHost::isAudioThread};
        static constexpr clap_host_state_t state{&RecordingHost::markDirty};
        static constexpr clap_host_audio_ports_t audioPorts{&RecordingHost::isAudioPortRescanFlagSupported,
                                                            &RecordingHost::rescanAudioPorts};
        static constexpr clap_host_timer_support_t timerSupport{&RecordingHost::registerTimer,
                                                                &RecordingHost::unregisterTimer};
        static constexpr clap_host_posix_fd_support_t fdSupport{&RecordingHost::registerFd, &RecordingHost::modifyFd,
                                                                &RecordingHost::unregisterFd};
        static constexpr clap_host_gui_t gui{&RecordingHost::resizeHintsChanged, &RecordingHost::requestResize,
                                             &RecordingHost::requestShow, &RecordingHost::requestHide,
                                             &RecordingHost::guiClosed};
        static constexpr clap_host_preset_load_t presetLoad{&RecordingHost::presetLoadFailed,
                                                            &RecordingHost::presetLoaded};

        // A null id gets no extension rather than reaching strcmp.
        if (extensionId == nullptr)
            return nullptr;
        if (std::strcmp (extensionId, CLAP_EXT_PARAMS) == 0)
            return &params;
        if (std::strcmp (extensionId, CLAP_EXT_LOG) == 0)
            return &log;
        if (std::strcmp (extensionId, CLAP_EXT_THREAD_CHECK) == 0)
            return &threadCheck;
        if (std::strcmp (extensionId, CLAP_EXT_STATE) == 0)
            return &state;
        if (std::strcmp (extensionId, CLAP_EXT_AUDIO_PORTS) == 0)
            return &audioPorts;
        if (std::strcmp (extensionId, CLAP_EXT_GUI) == 0)
            return &gui;
        if (std::strcmp (extensionId, CLAP_EXT_PRESET_LOAD) == 0)
            return &presetLoad;
        // Only these two depend on the instance's settings; with support off, a plug-in asking for
        // them gets null.
        const auto& support = from (clapHost).mainThreadSupport;
        if (support.timers && std::strcmp (extensionId, CLAP_EXT_TIMER_SUPPORT) == 0)
            return &timerSupport;
        if (support.fileDescriptors && std::strcmp (extensionId, CLAP_EXT_POSIX_FD_SUPPORT) == 0)
            return &fdSupport;
        return nullptr;
    }

    void RecordingHost::requestRestart (const clap_host_t* clapHost) { ++from (clapHost).callLog.restartRequests; }

    void RecordingHost::requestProcess (const clap_host_t* clapHost) { ++from (clapHost).callLog.processRequests; }

    void RecordingHost::requestCallback (const clap_host_t* clapHost)
    {
        auto& self = from (clapHost);
        ++self.callLog.callbackRequests;
        self.callbackPending = true;
    }

    void RecordingHost::rescanParams (const clap_host_t* clapHost, uint32_t flags)
    {
        from (clapHost).callLog.paramRescans.push_back (flags);
    }

    void RecordingHost::clearParam (const clap_host_t* clapHost, clap_id paramId, uint32_t flags)
    {
        from (clapHost).callLog.paramClears.push_back ({paramId, flags});
    }

    void RecordingHost::requestParamFlush (const clap_host_t* clapHost)
    {
        ++from (clapHost).callLog.paramFlushRequests;
    }

    void RecordingHost::log (const clap_host_t* clapHost, int32_t severity, const char* message)
    {
        from (clapHost).callLog.logMessages.push_back ({severity, message != nullptr ? message : ""});
    }

    bool RecordingHost::isMainThread (const clap_host_t* clapHost)
    {
        return from (clapHost).mainThread == std::this_thread::get_id();
    }

    bool RecordingHost::isAudioThread (const clap_host_t* clapHost)
    {
        // Atomic because the audio thread identity may be set from another thread than the one the
        // plug-in queries from.
        return from (clapHost).audioThread.load() == std::this_thread::get_id();
    }

    void RecordingHost::markDirty (const clap_host_t* clapHost) { ++from (clapHost).callLog.dirtyMarks; }

    // Every rescan flag is reported supported, so the plug-in may use any of them in
    // rescanAudioPorts.
    bool RecordingHost::isAudioPortRescanFlagSupported (const clap_host_t*, uint32_t) { return true; }

    void RecordingHost::rescanAudioPorts (const clap_host_t* clapHost, uint32_t flags)
    {
        from (clapHost).callLog.audioPortRescans.push_back (flags);
    }

    bool RecordingHost::refuse()
    {
        // Counts and returns false so each callback can return it directly as its refusal.
        ++callLog.refusedLoopRequests;
        return false;
    }

    bool RecordingHost::registerTimer (const clap_host_t* clapHost, uint32_t periodMilliseconds, clap_id* timerId)
    {
        auto& self = from (clapHost);
        // A null out-pointer is refused before an id is consumed.
        if (timerId == nullptr)
            return self.refuse();
        ++self.callLog.timerRegistrations;
        *timerId = self.nextTimerId++;
        self.timers[*timerId] = periodMilliseconds;
        return true;
    }

    bool RecordingHost::unregisterTimer (const clap_host_t* clapHost, clap_id timerId)
    {
        auto& self = from (clapHost);
        // An unknown or already unregistered id erases nothing and is refused; the registration
        // count is untouched.
        if (self.timers.erase (timerId) == 0)
            return self.refuse();
        ++self.callLog.timerUnregistrations;
        return true;
    }

    bool RecordingHost::registerFd (const clap_host_t* clapHost, int fd, clap_posix_fd_flags_t flags)
    {
        auto& self = from (clapHost);
        // Negative descriptors, invalid flags and a descriptor already registered are refused;
        // registering fd 5 twice succeeds once and is refused the second time.
        if (fd < 0 || !validFdFlags (flags) || self.fds.count (fd) != 0)
            return self.refuse();
        ++self.callLog.fdRegistrations;
        self.fds[fd] = flags;
        return true;
    }

    bool RecordingHost::modifyFd (const clap_host_t* clapHost, int fd, clap_posix_fd_flags_t flags)
    {
        auto& self = from (clapHost);
        const auto registered = self.fds.find (fd);
        // Only a registered descriptor can be modified, and only to valid flags; the old flags
        // stay on refusal.
        if (registered == self.fds.end() || !validFdFlags (flags))
            return self.refuse();
        ++self.callLog.fdModifications;
        registered->second = flags;
        return true;
    }

    bool RecordingHost::unregisterFd (const clap_host_t* clapHost, int fd)
    {
        auto& self = from (clapHost);
        // Erasing nothing means the descriptor was not registered.
        if (self.fds.erase (fd) == 0)
            return self.refuse();
        ++self.callLog.fdUnregistrations;
        return true;
    }

    void RecordingHost::resizeHintsChanged (const clap_host_t* clapHost)
    {
        ++from (clapHost).callLog.resizeHintsChanges;
    }

    // The host's window takes any size asked of it.
    bool RecordingHost::requestResize (const clap_host_t* clapHost, uint32_t width, uint32_t height)
    {
        auto& host = from (clapHost);
        // The size is recorded even when refusesResizes makes the answer false.
        host.callLog.resizeRequests.push_back ({width, height});
        return !host.refusesResizes;
    }

    bool RecordingHost::requestShow (const clap_host_t* clapHost)
    {
        // Show and hide requests are always granted and only counted.
        ++from (clapHost).callLog.showRequests;
        return true;
    }

    bool RecordingHost::requestHide (const clap_host_t* clapHost)
    {
        ++from (clapHost).callLog.hideRequests;
        return true;
    }

    void RecordingHost::guiClosed (const clap_host_t* clapHost, bool wasDestroyed)
    {
        from (clapHost).callLog.guiClosures.push_back (wasDestroyed);
    }

    void RecordingHost::presetLoadFailed (const clap_host_t* clapHost, uint32_t locationKind, const char* location,
                                          const char* loadKey, int32_t, const char* message)
    {
        // A null location or key is stored as an empty string; the separate flag, loadKey !=
        // nullptr, keeps a missing key apart from an empty one. The error code argument is not
        // recorded.
        from (clapHost).callLog.presetLoads.push_back ({false, locationKind, location != nullptr ? location : "",
                                                        loadKey != nullptr ? loadKey : "", loadKey != nullptr,
                                                        message != nullptr ? message : ""});
    }

    void RecordingHost::presetLoaded (const clap_host_t* clapHost, uint32_t locationKind, const char* location,
                                      const char* loadKey)
    {
        // Success entries use the same record with an empty message.
        from (clapHost).callLog.presetLoads.push_back ({true, locationKind, location != nullptr ? location : "",
                                                        loadKey != nullptr ? loadKey : "", loadKey != nullptr, ""});
    }
} // namespace claphost
