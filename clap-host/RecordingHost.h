#pragma once

#include "HostCallLog.h"

#include <ClapMissingDeclarations.h>

#include <clap/host.h>

#include <atomic>
#include <map>
#include <thread>

namespace claphost
{
    // The host extensions a plug-in needs to run anything on the host's main thread. A desktop
    // host offers both; a headless one may offer neither.
    struct MainThreadSupport
    {
        bool timers = true;
        bool fileDescriptors = true;
    };

    // The clap_host_t handed to a plug-in. It offers the params, log, thread-check, state,
    // audio-ports, gui and preset-load host extensions, timer-support and posix-fd-support as chosen, and
    // records every request the plug-in makes. Timers and fds are only registered here: whoever
    // drives the host calls the plug-in for them (HostedPlugin::runTimers, runReadyFds).
    class RecordingHost
    {
    public:
        explicit RecordingHost (MainThreadSupport support = {});

        RecordingHost (const RecordingHost&) = delete;
        RecordingHost& operator= (const RecordingHost&) = delete;

        const clap_host_t* clapHost() const { return &host; }

        const HostCallLog& calls() const { return callLog; }

        // The thread that created the host is its main thread; the audio thread is whichever
        // thread is inside process() at the time.
        void enterAudioThread() { audioThread.store (std::this_thread::get_id()); }
        void leaveAudioThread() { audioThread.store (std::thread::id()); }

        // True once after the plug-in asked for an on_main_thread callback.
        bool takeCallbackRequest();

        // Whether gui.request_resize is answered with a refusal (a host whose window has a
        // fixed size) rather than an acceptance. It is recorded either way.
        void refuseResizeRequests (bool refuse) { refusesResizes = refuse; }

        // What the plug-in has registered and not yet unregistered: timer id to period in
        // milliseconds, fd to CLAP_POSIX_FD_* flags.
        const std::map<clap_id, uint32_t>& registeredTimers() const { return timers; }
        const std::map<int, clap_posix_fd_flags_t>& registeredFds() const { return fds; }

    private:
        static RecordingHost& from (const clap_host_t* clapHost);
        static const void* getExtension (const clap_host_t* clapHost, const char* extensionId);
        static void requestRestart (const clap_host_t* clapHost);
        static void requestProcess (const clap_host_t* clapHost);
        static void requestCallback (const clap_host_t* clapHost);
        static void rescanParams (const clap_host_t* clapHost, uint32_t flags);
        static void clearParam (const clap_host_t* clapHost, clap_id paramId, uint32_t flags);
        static void requestParamFlush (const clap_host_t* clapHost);
        static void log (const clap_host_t* clapHost, int32_t severity, const char* message);
        static bool isMainThread (const clap_host_t* clapHost);
        static bool isAudioThread (const clap_host_t* clapHost);
        static void markDirty (const clap_host_t* clapHost);
        static bool isAudioPortRescanFlagSupported (const clap_host_t* clapHost, uint32_t flag);
        static void rescanAudioPorts (const clap_host_t* clapHost, uint32_t flags);
        static bool registerTimer (const clap_host_t* clapHost, uint32_t periodMilliseconds, clap_id* timerId);
        static bool unregisterTimer (const clap_host_t* clapHost, clap_id timerId);
        static bool registerFd (const clap_host_t* clapHost, int fd, clap_posix_fd_flags_t flags);
        static bool modifyFd (const clap_host_t* clapHost, int fd, clap_posix_fd_flags_t flags);
        static bool unregisterFd (const clap_host_t* clapHost, int fd);
        static void resizeHintsChanged (const clap_host_t* clapHost);
        static bool requestResize (const clap_host_t* clapHost, uint32_t width, uint32_t height);
        static bool requestShow (const clap_host_t* clapHost);
        static bool requestHide (const clap_host_t* clapHost);
        static void guiClosed (const clap_host_t* clapHost, bool wasDestroyed);
        static void presetLoadFailed (const clap_host_t* clapHost, uint32_t locationKind, const char* location,
                                      const char* loadKey, int32_t osError, const char* message);
        static void presetLoaded (const clap_host_t* clapHost, uint32_t locationKind, const char* location,
                                  const char* loadKey);

        bool refuse();

        bool refusesResizes = false;

        clap_host_t host;
        const MainThreadSupport mainThreadSupport;
        HostCallLog callLog;
        std::map<clap_id, uint32_t> timers;
        clap_id nextTimerId = 0;
        std::map<int, clap_posix_fd_flags_t> fds;
        bool callbackPending = false;
        const std::thread::id mainThread;
        std::atomic<std::thread::id> audioThread;
    };
} // namespace claphost
