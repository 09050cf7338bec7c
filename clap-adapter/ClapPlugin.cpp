#include "ClapPlugin.h"

#include "ClapPluginCallbacks.h"
#include "HostEventLoop.h"
#include "PluginHooks.h"
#include "TimedInputEvents.h"
#include <PresetCatalog.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <optional>
#include <string>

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
        parameterEvents->clearModulation();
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
        if (!active.load())
            return;
        processor->reset();
        parameterEvents->clearModulation();
    }

    clap_process_status ClapPlugin::process (const clap_process_t* block)
    {
        if (!processing.load() || block == nullptr)
            return CLAP_PROCESS_ERROR;

        parameterEvents->emitOutputEvents (block->out_events);
        playHead.update (block->transport);

        // Each event takes effect from its own frame: the call is rendered in pieces that end
        // where the next event falls, each as the processor would render a call of its own.
        TimedInputEvents events (block->in_events, *parameterEvents);
        for (uint32_t first = 0; first < block->frames_count;)
        {
            const auto end = std::min (events.applyThrough (first), block->frames_count);
            if (!render (*block, first, end - first))
            {
                // The events hold whatever the buffers do: a host that sent both expects the
                // parameters to follow even when the audio can't be processed.
                events.applyRest();
                return CLAP_PROCESS_ERROR;
            }
            first = end;
        }
        events.applyRest();

        return CLAP_PROCESS_CONTINUE;
    }

    bool ClapPlugin::render (const clap_process_t& block, uint32_t first, uint32_t frames)
    {
        // A host that sends more frames than it promised at activation still gets them
        // processed, in pieces the processor was prepared for.
        const auto piece = buffers.maxFramesPerBind();
        while (frames > 0)
        {
            const auto pieceFrames = std::min (piece, frames);
            auto* audio = buffers.bind (block, first, pieceFrames);
            if (audio == nullptr)
                return false;

            midi.clear();
            // A processor may suspend itself (JUCE's suspendProcessing) while it rebuilds.
            if (processor->isSuspended())
                audio->clear();
            else
                processor->processBlock (*audio, midi);

            first += pieceFrames;
            frames -= pieceFrames;
        }
        return true;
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
        return takeDocument ([this, stream] { return stream != nullptr && state->load (*stream); });
    }

    bool ClapPlugin::loadPreset (uint32_t locationKind, const char* location, const char* loadKey)
    {
        const auto* catalog = presetCatalog();
        std::string error = "no such preset";
        std::optional<std::vector<uint8_t>> document;
        // A factory preset's state is made by a processor of its own, which may throw; nothing
        // may cross into the host's C code.
        try
        {
            if (catalog != nullptr && locationKind == CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN && loadKey != nullptr)
                document = catalog->factoryState (loadKey, error);
            else if (catalog != nullptr && locationKind == CLAP_PRESET_DISCOVERY_LOCATION_FILE && location != nullptr)
                document = catalog->fileState (location, error);
        }
        catch (...)
        {
            error = "the preset could not be read";
            document.reset();
        }

        if (document.has_value() &&
            !takeDocument ([this, &document]
                           { return state->load (juce::MemoryBlock (document->data(), document->size())); }))
        {
            error = "the preset's state was refused";
            document.reset();
        }
        if (!document.has_value())
        {
            hostExtensions.presetLoadFailed (locationKind, location, loadKey, error.c_str());
            return false;
        }

        // A preset file is the preset itself: no key inside it.
        const auto fromFile = locationKind == CLAP_PRESET_DISCOVERY_LOCATION_FILE;
        hostExtensions.presetLoaded (locationKind, location, fromFile ? nullptr : loadKey);
        return true;
    }

    bool ClapPlugin::takeDocument (const std::function<bool()>& loadIntoProcessor)
    {
        try
        {
            // The host hears of the new values through one rescan rather than as a
            // stream of value events, which a host recording automation would record.
            const auto loaded = parameterEvents != nullptr ? parameterEvents->withoutReporting (loadIntoProcessor)
                                                           : loadIntoProcessor();
            if (!loaded)
                return false;
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }

        // The loaded values are where the host's modulators start from anew.
        if (parameterEvents != nullptr)
            parameterEvents->clearModulation();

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
