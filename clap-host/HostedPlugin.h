#pragma once

#include "PluginLibrary.h"
#include "ProcessBlock.h"
#include "RecordingHost.h"

#include <clap/plugin.h>

#include <memory>
#include <string>

namespace claphost
{
    // One plug-in instance with its own recording host, driven through the CLAP lifecycle:
    // activate, start processing, process, stop processing, deactivate. Calls are passed on as the
    // host makes them, including out-of-order ones, so a plug-in's guards can be tested.
    class HostedPlugin
    {
    public:
        // Null when the factory has no plug-in with this id or the instance fails to initialise.
        static std::unique_ptr<HostedPlugin> create (const PluginLibrary& library, const std::string& pluginId,
                                                     MainThreadSupport support = {});

        // Stops, deactivates and destroys the instance as a host closing a project would.
        ~HostedPlugin();

        // Destroys the instance as the destructor does and hands back its host, whose record of
        // what the plug-in asked, up to and including its destroy, stays readable.
        static std::unique_ptr<RecordingHost> destroyKeepingHost (std::unique_ptr<HostedPlugin> hosted);

        HostedPlugin (const HostedPlugin&) = delete;
        HostedPlugin& operator= (const HostedPlugin&) = delete;

        const clap_plugin_t* clapPlugin() const { return plugin; }
        RecordingHost& host() { return *recordingHost; }

        template <typename Extension> const Extension* extension (const char* extensionId) const
        {
            return static_cast<const Extension*> (plugin->get_extension (plugin, extensionId));
        }

        bool activate (double sampleRate, uint32_t minFrames, uint32_t maxFrames);
        void deactivate();
        bool startProcessing();
        void stopProcessing();
        void reset();

        bool isActive() const { return active; }

        clap_process_status process (const clap_process_t& processData);
        clap_process_status process (ProcessBlock& block, uint32_t frames);

        // Runs the plug-in's on_main_thread callback if it asked for one; returns whether it ran.
        bool runMainThreadCallback();

        // One pass of a host's main loop over what the plug-in registered with this host. Each
        // returns how many callbacks it made. runTimers fires every registered timer once, due or
        // not; runReadyFds waits up to timeoutMilliseconds for a registered fd to become ready
        // (poll) and calls on_fd for each ready one that is still registered.
        int runTimers();
        int runReadyFds (int timeoutMilliseconds);

    private:
        HostedPlugin (std::unique_ptr<RecordingHost> host, const clap_plugin_t* instance);

        std::unique_ptr<RecordingHost> recordingHost;
        const clap_plugin_t* plugin;
        bool active = false;
        bool processing = false;
    };
} // namespace claphost
