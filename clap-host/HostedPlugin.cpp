#include "HostedPlugin.h"

namespace claphost
{
    std::unique_ptr<HostedPlugin> HostedPlugin::create (const PluginLibrary& library, const std::string& pluginId)
    {
        const auto factory = library.pluginFactory();
        if (factory == nullptr)
            return nullptr;

        auto host = std::make_unique<RecordingHost>();
        const auto instance = factory->create_plugin (factory, host->clapHost(), pluginId.c_str());
        if (instance == nullptr)
            return nullptr;

        if (!instance->init (instance))
        {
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
        stopProcessing();
        deactivate();
        plugin->destroy (plugin);
    }

    bool HostedPlugin::activate (double sampleRate, uint32_t minFrames, uint32_t maxFrames)
    {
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
        recordingHost->enterAudioThread();
        const auto status = plugin->process (plugin, &processData);
        recordingHost->leaveAudioThread();
        return status;
    }

    clap_process_status HostedPlugin::process (ProcessBlock& block, uint32_t frames)
    {
        return process (block.prepare (frames));
    }

    bool HostedPlugin::runMainThreadCallback()
    {
        if (!recordingHost->takeCallbackRequest())
            return false;
        plugin->on_main_thread (plugin);
        return true;
    }
} // namespace claphost
