#pragma once

#include "HostCallLog.h"

#include <clap/host.h>

#include <atomic>
#include <thread>

namespace claphost
{
    // The clap_host_t handed to a plug-in. It offers the params, log, thread-check, state and
    // audio-ports host extensions and records every request the plug-in makes.
    class RecordingHost
    {
    public:
        RecordingHost();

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

        clap_host_t host;
        HostCallLog callLog;
        bool callbackPending = false;
        const std::thread::id mainThread;
        std::atomic<std::thread::id> audioThread;
    };
} // namespace claphost
