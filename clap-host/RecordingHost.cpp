#include "RecordingHost.h"

#include <ClapMissingDeclarations.h>

#include <clap/ext/audio-ports.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/ext/thread-check.h>

#include <cstring>

namespace claphost
{
    RecordingHost::RecordingHost() : mainThread (std::this_thread::get_id())
    {
        host.clap_version = CLAP_VERSION;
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
        const auto wasPending = callbackPending;
        callbackPending = false;
        return wasPending;
    }

    RecordingHost& RecordingHost::from (const clap_host_t* clapHost)
    {
        return *static_cast<RecordingHost*> (clapHost->host_data);
    }

    const void* RecordingHost::getExtension (const clap_host_t*, const char* extensionId)
    {
        static constexpr clap_host_params_t params{&RecordingHost::rescanParams, &RecordingHost::clearParam,
                                                   &RecordingHost::requestParamFlush};
        static constexpr clap_host_log_t log{&RecordingHost::log};
        static constexpr clap_host_thread_check_t threadCheck{&RecordingHost::isMainThread,
                                                              &RecordingHost::isAudioThread};
        static constexpr clap_host_state_t state{&RecordingHost::markDirty};
        static constexpr clap_host_audio_ports_t audioPorts{&RecordingHost::isAudioPortRescanFlagSupported,
                                                            &RecordingHost::rescanAudioPorts};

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
        return from (clapHost).audioThread.load() == std::this_thread::get_id();
    }

    void RecordingHost::markDirty (const clap_host_t* clapHost) { ++from (clapHost).callLog.dirtyMarks; }

    bool RecordingHost::isAudioPortRescanFlagSupported (const clap_host_t*, uint32_t) { return true; }

    void RecordingHost::rescanAudioPorts (const clap_host_t* clapHost, uint32_t flags)
    {
        from (clapHost).callLog.audioPortRescans.push_back (flags);
    }
} // namespace claphost
