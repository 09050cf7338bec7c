/*
 * Owns one CLAP plug-in instance together with the RecordingHost it was created with. It tracks
 * whether the instance is active and processing, so teardown undoes only the steps that succeeded.
 * It also drives the main-thread services the plug-in may ask for: callbacks, timers and file
 * descriptors watched with poll(). Calls follow CLAP's life cycle: create and init, activate,
 * start processing, process, then the reverse.
 */
#include "HostedPlugin.h"

#include <clap/ext/timer-support.h>

#include <poll.h>

#include <vector>

namespace claphost
{
    namespace
    {
        // Maps the CLAP interest flags to poll() events; for example, READ|WRITE gives
        // POLLIN|POLLOUT. The error flag needs no bit, since poll reports POLLERR, POLLHUP and
        // POLLNVAL regardless.
        short pollEventsFor (clap_posix_fd_flags_t flags)
        {
            short events = 0;
            if ((flags & CLAP_POSIX_FD_READ) != 0)
                events |= POLLIN;
            if ((flags & CLAP_POSIX_FD_WRITE) != 0)
                events |= POLLOUT;
            return events;
        }

        // A hang-up is reported as readable: reading is how the plug-in learns of it.
        clap_posix_fd_flags_t fdFlagsFor (short revents)
        {
            clap_posix_fd_flags_t flags = 0;
            if ((revents & (POLLIN | POLLHUP)) != 0)
                flags |= CLAP_POSIX_FD_READ;
            if ((revents & POLLOUT) != 0)
                flags |= CLAP_POSIX_FD_WRITE;
            // POLLNVAL, which marks an fd that is not open, is passed on as an error as well.
            if ((revents & (POLLERR | POLLNVAL)) != 0)
                flags |= CLAP_POSIX_FD_ERROR;
            return flags;
        }
    } // namespace

    std::unique_ptr<HostedPlugin> HostedPlugin::create (const PluginLibrary& library, const std::string& pluginId,
                                                        MainThreadSupport support)
    {
        const auto factory = library.pluginFactory();
        if (factory == nullptr)
            return nullptr;

        // The host is built first because create_plugin takes its clap_host_t pointer.
        auto host = std::make_unique<RecordingHost> (support);
        const auto instance = factory->create_plugin (factory, host->clapHost(), pluginId.c_str());
        if (instance == nullptr)
            return nullptr;

        if (!instance->init (instance))
        {
            // A plug-in whose init fails is destroyed here, because no HostedPlugin exists yet to
            // destroy it.
            instance->destroy (instance);
            return nullptr;
        }
        return std::unique_ptr<HostedPlugin> (new HostedPlugin (std::move (host), instance));
    }

    HostedPlugin::HostedPlugin (std::unique_ptr<RecordingHost> host, const clap_plugin_t* instance)
        : recordingHost (std::move (host)), plugin (instance)
    {
    }

    HostedPlugin::~HostedPlugin()
    {
        // Teardown runs in reverse of start-up. The flags make each step a no-op when the matching
        // start never succeeded.
        stopProcessing();
        deactivate();
        plugin->destroy (plugin);
    }

    std::unique_ptr<RecordingHost> HostedPlugin::destroyKeepingHost (std::unique_ptr<HostedPlugin> hosted)
    {
        // Moving the pointer leaves the host where the plug-in knows it.
        auto host = std::move (hosted->recordingHost);
        // Resetting runs the destructor, which destroys the plug-in while the host it points to
        // lives on in the returned pointer.
        hosted.reset();
        return host;
    }

    bool HostedPlugin::activate (double sampleRate, uint32_t minFrames, uint32_t maxFrames)
    {
        // active records only success, so deactivate is never called after a failed activate.
        active = plugin->activate (plugin, sampleRate, minFrames, maxFrames);
        return active;
    }

    void HostedPlugin::deactivate()
    {
        if (active)
            plugin->deactivate (plugin);
        active = false;
    }

    bool HostedPlugin::startProcessing()
    {
        processing = plugin->start_processing (plugin);
        return processing;
    }

    void HostedPlugin::stopProcessing()
    {
        if (processing)
            plugin->stop_processing (plugin);
        processing = false;
    }

    void HostedPlugin::reset() { plugin->reset (plugin); }

    clap_process_status HostedPlugin::process (const clap_process_t& processData)
    {
        // The host is in its audio-thread state only for the length of the plug-in's process call.
        recordingHost->enterAudioThread();
        const auto status = plugin->process (plugin, &processData);
        recordingHost->leaveAudioThread();
        return status;
    }

    clap_process_status HostedPlugin::process (ProcessBlock& block, uint32_t frames)
    {
        // prepare readies the block for this frame count and yields the clap_process_t passed on.
        return process (block.prepare (frames));
    }

    bool HostedPlugin::runMainThreadCallback()
    {
        // Returns false without calling the plug-in when the host holds no callback request.
        if (!recordingHost->takeCallbackRequest())
            return false;
        plugin->on_main_thread (plugin);
        return true;
    }

    int HostedPlugin::runTimers()
    {
        const auto* timerSupport = extension<clap_plugin_timer_support_t> (CLAP_EXT_TIMER_SUPPORT);
        if (timerSupport == nullptr || timerSupport->on_timer == nullptr)
            return 0;

        // A callback may register or unregister timers: fire the ones registered before the pass
        // that are still registered when their turn comes.
        std::vector<clap_id> ids;
        for (const auto& [id, period] : recordingHost->registeredTimers())
            ids.push_back (id);

        int calls = 0;
        for (const auto id : ids)
            if (recordingHost->registeredTimers().count (id) != 0)
            {
                timerSupport->on_timer (plugin, id);
                ++calls;
            }
        return calls;
    }

    int HostedPlugin::runReadyFds (int timeoutMilliseconds)
    {
        std::vector<pollfd> watched;
        for (const auto& [fd, flags] : recordingHost->registeredFds())
            watched.push_back ({fd, pollEventsFor (flags), 0});

        // Nothing ready, a timeout or a poll failure ends the pass with no calls. With nothing
        // registered, poll just waits out the timeout.
        if (poll (watched.data(), watched.size(), timeoutMilliseconds) <= 0)
            return 0;

        // The extension is looked up only after poll, so readiness found for a plug-in without
        // on_fd leads to no call.
        const auto* fdSupport = extension<clap_plugin_posix_fd_support_t> (CLAP_EXT_POSIX_FD_SUPPORT);
        if (fdSupport == nullptr || fdSupport->on_fd == nullptr)
            return 0;

        int calls = 0;
        for (const auto& entry : watched)
            if (entry.revents != 0 && recordingHost->registeredFds().count (entry.fd) != 0)
            {
                fdSupport->on_fd (plugin, entry.fd, fdFlagsFor (entry.revents));
                ++calls;
            }
        return calls;
    }
} // namespace claphost
