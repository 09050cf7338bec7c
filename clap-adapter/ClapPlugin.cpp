#include "ClapPlugin.h"

#include "ClapPluginCallbacks.h"
#include "HostEventLoop.h"
#include "PluginHooks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace clap_adapter
{
    const clap_plugin_t* ClapPlugin::create (const clap_host_t& host)
    {
        // Exceptions must not cross into the host's C code.
        try
        {
            return &(new ClapPlugin (host))->plugin;
        }
        catch (...)
        {
            return nullptr;
        }
    }

    ClapPlugin& ClapPlugin::from (const clap_plugin_t* plugin)
    {
        return *static_cast<ClapPlugin*> (plugin->plugin_data);
    }

    ClapPlugin::ClapPlugin (const clap_host_t& host) : plugin (callbacks::pluginFor (*this)), hostExtensions (host) {}

    ClapPlugin::~ClapPlugin()
    {
        // A host may destroy an instance with its editor open, or while active.
        if (gui.has_value())
            gui->destroy();
        deactivate();
        if (joinedEventLoop)
            HostEventLoop::leave (hostExtensions);
    }

    bool ClapPlugin::init()
    {
        if (processor != nullptr)
            return isInitialised();

        // Exceptions must not cross into the host's C code; the host destroys an instance
        // whose init failed.
        try
        {
            runtimeUse.emplace();
            processor.reset (createPluginFilter());
            if (processor == nullptr)
                return false;
            processor->setPlayHead (&playHead);
            ports.emplace (*processor);
            state.emplace (*processor);
            gui.emplace (*processor, hostExtensions);

            hostExtensions.query();
            if (!parameters.build (*processor))
                return false;
            parameterEvents =
                std::make_unique<ParameterEventBridge> (*processor, parameters, hostExtensions, processing);
        }
        catch (...)
        {
            return false;
        }

        // JUCE's messages and timers run from here on, editor or not: the value tree's
        // periodic updates and the processor's asynchronous callbacks need them too.
        if (HostEventLoop::canRunOn (hostExtensions))
        {
            HostEventLoop::join (hostExtensions);
            joinedEventLoop = true;
        }
        return true;
    }

    //==============================================================================
    bool ClapPlugin::activate (double sampleRate, uint32_t maxFrames)
    {
        // JUCE's own DSP sizes its buffers from the rate (its reverb reads outside them
        // below about 200 Hz, and its sizes overflow an int above 1.3 MHz): rates outside
        // what audio hardware offers are refused rather than passed on.
        constexpr double lowestSampleRate = 1000.0, highestSampleRate = 1.0e6;
        const auto validRate =
            std::isfinite (sampleRate) && sampleRate >= lowestSampleRate && sampleRate <= highestSampleRate;
        const auto validFrames = maxFrames > 0 && maxFrames <= static_cast<uint32_t> (std::numeric_limits<int>::max());
        if (active.load() || parameterEvents == nullptr || !validRate || !validFrames)
            return false;

        const auto blockSize = static_cast<int> (maxFrames);
        // Exceptions must not cross into the host's C code; a processor that can't
        // prepare stays inactive.
        try
        {
            buffers.prepare (*processor, blockSize);
            processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
            processor->prepareToPlay (sampleRate, blockSize);
        }
        catch (...)
        {
            return false;
        }

        activeSampleRate = sampleRate;
        active.store (true);
        return true;
    }

    void ClapPlugin::deactivate()
    {
        if (!active.load())
            return;

        processing.store (false);
        active.store (false);
        processor->releaseResources();
    }

    bool ClapPlugin::startProcessing()
    {
        if (!active.load())
            return false;
        processing.store (true);
        return true;
    }

    void ClapPlugin::stopProcessing()
    {
        processing.store (false);
        // A change reported just before this saw the host processing and asked for no
        // flush. Asking for one from the audio thread is not allowed: the main thread
        // will, in onMainThread().
        if (parameterEvents != nullptr && parameterEvents->hasPendingChanges())
            hostExtensions.requestCallback();
    }

    void ClapPlugin::reset()
    {
        if (active.load())
            processor->reset();
    }

    clap_process_status ClapPlugin::process (const clap_process_t* block)
    {
        if (!processing.load() || block == nullptr)
            return CLAP_PROCESS_ERROR;

        // The events hold whatever the buffers do: a host that sent both expects the
        // parameters to follow even when the audio can't be processed.
        parameterEvents->emitOutputEvents (block->out_events);
        parameterEvents->applyInputEvents (block->in_events);
        playHead.update (block->transport);

        // A host that sends more frames than it promised at activation still gets them
        // processed, in pieces the processor was prepared for.
        const auto piece = buffers.maxFramesPerBind();
        for (uint32_t first = 0; first < block->frames_count; first += piece)
        {
            const auto frames = std::min (piece, block->frames_count - first);
            auto* audio = buffers.bind (*block, first, frames);
            if (audio == nullptr)
                return CLAP_PROCESS_ERROR;

            midi.clear();
            // A processor may suspend itself (JUCE's suspendProcessing) while it rebuilds.
            if (processor->isSuspended())
                audio->clear();
            else
                processor->processBlock (*audio, midi);
        }

        return CLAP_PROCESS_CONTINUE;
    }

    void ClapPlugin::onMainThread()
    {
        if (parameterEvents != nullptr && parameterEvents->hasPendingChanges())
            hostExtensions.requestParameterFlush();
    }

    //==============================================================================
    void ClapPlugin::flushParameters (const clap_input_events_t* in, const clap_output_events_t* out)
    {
        if (parameterEvents == nullptr)
            return;

        parameterEvents->emitOutputEvents (out);
        parameterEvents->applyInputEvents (in);
    }

    bool ClapPlugin::canConfigurePorts (const clap_audio_port_configuration_request_t* requests, uint32_t count) const
    {
        return !active.load() && ports->canApply (requests, count);
    }

    bool ClapPlugin::configurePorts (const clap_audio_port_configuration_request_t* requests, uint32_t count)
    {
        return !active.load() && ports->apply (requests, count);
    }

    bool ClapPlugin::saveState (const clap_ostream_t* stream) const
    {
        try
        {
            return stream != nullptr && state->save (*stream);
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
    }

    bool ClapPlugin::loadState (const clap_istream_t* stream)
    {
        try
        {
            // The host hears of the new values through one rescan rather than as a
            // stream of value events, which a host recording automation would record.
            const auto load = [this, stream] { return stream != nullptr && state->load (*stream); };
            const auto loaded = parameterEvents != nullptr ? parameterEvents->withoutReporting (load) : load();
            if (!loaded)
                return false;
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }

        hostExtensions.rescanParameterValues();
        return true;
    }

    PluginGui* ClapPlugin::editorWindow() { return gui.has_value() && processor->hasEditor() ? &*gui : nullptr; }

    bool ClapPlugin::createEditor (const char* api, bool isFloating)
    {
        if (!joinedEventLoop)
        {
            hostExtensions.log (CLAP_LOG_ERROR, "No editor: the host offers neither timer-support nor "
                                                "posix-fd-support, so the editor could never paint or take input.");
            return false;
        }
        return gui->create (api, isFloating);
    }

    uint32_t ClapPlugin::latencySamples() const
    {
        return static_cast<uint32_t> (std::max (0, processor->getLatencySamples()));
    }

    uint32_t ClapPlugin::tailSamples() const
    {
        if (!active.load())
            return 0;

        // CLAP reads INT32_MAX and above as an infinite tail.
        constexpr auto infinite = static_cast<uint32_t> (std::numeric_limits<int32_t>::max());
        const auto seconds = processor->getTailLengthSeconds();
        if (std::isnan (seconds) || seconds <= 0.0)
            return 0;

        const auto samples = std::round (seconds * activeSampleRate);
        return samples >= static_cast<double> (infinite) ? infinite : static_cast<uint32_t> (samples);
    }
} // namespace clap_adapter
