/*
 * One CLAP plug-in instance wrapping a JUCE AudioProcessor. create() allocates it and gives the
 * host the embedded clap_plugin_t, and from() maps that pointer back to the instance. init()
 * builds the processor and its helpers once, and the atomic flags active and processing gate
 * process(), which may run on another thread. process() splits each block at input events and
 * renders every piece through the prepared buffers, while parameterEvents carries parameter
 * changes in both directions. Calls into processor code go through guardHostCall, which returns
 * the fallback passed as its first argument when the call fails.
 */
#include "ClapPlugin.h"

#include "ClapPluginCallbacks.h"
#include "HostEventLoop.h"
#include "PluginHooks.h"
#include "TimedInputEvents.h"
#include <EventFrameSplit.h>
#include <HostCallBoundary.h>
#include <PresetCatalog.h>
#include <SampleRateRule.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <optional>
#include <string>

namespace clap_adapter
{
    namespace
    {
        // The channels of the host's first (main) buffer, if it holds at least the given number.
        float* const* mainChannels (const clap_audio_buffer_t* buffers, uint32_t bufferCount, int needed)
        {
            // Only buffer 0 is read. A missing buffer, or one with fewer channels than needed,
            // gives null instead of channel pointers that don't exist.
            if (buffers == nullptr || bufferCount == 0 || buffers[0].channel_count < static_cast<uint32_t> (needed))
                return nullptr;
            return buffers[0].data32;
        }
    } // namespace

    const clap_plugin_t* ClapPlugin::create (const clap_host_t& host)
    {
        // After this call the instance is reached only through the returned plugin pointer, via
        // from(). A failure during construction gives the host null.
        return format_core::guardHostCall<const clap_plugin_t*> (nullptr,
                                                                 [&host] { return &(new ClapPlugin (host))->plugin; });
    }

    ClapPlugin& ClapPlugin::from (const clap_plugin_t* plugin)
    {
        // This relies on plugin_data pointing at the owning ClapPlugin, as set up by
        // pluginFor(*this) in the constructor.
        return *static_cast<ClapPlugin*> (plugin->plugin_data);
    }

    ClapPlugin::ClapPlugin (const clap_host_t& host) : plugin (callbacks::pluginFor (*this)), hostExtensions (host) {}

    ClapPlugin::~ClapPlugin()
    {
        // A host may destroy an instance with its editor open, or while active.
        if (gui.has_value())
            gui->destroy();
        // deactivate() does nothing when the instance is inactive, so it can run here without a
        // check.
        deactivate();
        // leave() is called only after a successful join(), so the two calls stay paired.
        if (joinedEventLoop)
            HostEventLoop::leave (hostExtensions);
    }

    bool ClapPlugin::init()
    {
        // A repeated init() returns the result of the first one and builds nothing new.
        if (processor != nullptr)
            return isInitialised();

        // The host destroys an instance whose init failed.
        const auto made =
            format_core::guardHostCall (false,
                                        [this]
                                        {
                                            // The JUCE runtime is set up before any processor
                                            // object is made, as ClapEntry leaves that to
                                            // instances.
                                            runtimeUse.emplace();
                                            processor.reset (createPluginFilter());
                                            if (processor == nullptr)
                                                return false;
                                            // The play head reads the transport that process()
                                            // passes to playHead.update on every call.
                                            processor->setPlayHead (&playHead);
                                            ports.emplace (*processor);
                                            state.emplace (*processor);
                                            gui.emplace (*processor, hostExtensions);

                                            // The host's extensions are queried before the
                                            // parameters are built and before the event bridge,
                                            // which is given hostExtensions, is made.
                                            hostExtensions.query();
                                            if (!parameters.build (*processor, {0xffffffffu, CLAP_INVALID_ID}))
                                                return false;
                                            // loads and parameterEvents share changeOrigins.
                                            loads.emplace (*processor, changeOrigins, loadAnnouncer);
                                            parameterEvents = std::make_unique<ParameterEventBridge> (
                                                *processor, parameters, hostExtensions, processing, changeOrigins);
                                            return true;
                                        });
        // After a failure the members built so far stay in place for the destructor, and processor
        // may be non-null, so a later init() reports isInitialised().
        if (!made)
            return false;

        // JUCE's messages and timers run from here on, editor or not: the value tree's
        // periodic updates and the processor's asynchronous callbacks need them too.
        if (HostEventLoop::canRunOn (hostExtensions))
        {
            HostEventLoop::join (hostExtensions);
            // createEditor() and the destructor both check this flag.
            joinedEventLoop = true;
        }
        return true;
    }

    //==============================================================================
    bool ClapPlugin::activate (double sampleRate, uint32_t maxFrames)
    {
        const auto validRate = format_core::isUsableSampleRate (sampleRate);
        // JUCE takes block sizes as int, so a maxFrames of 2^31 or more is refused here.
        const auto validFrames = maxFrames > 0 && maxFrames <= static_cast<uint32_t> (std::numeric_limits<int>::max());
        // A null parameterEvents means init() did not complete.
        if (active.load() || parameterEvents == nullptr || !validRate || !validFrames)
            return false;

        const auto blockSize = static_cast<int> (maxFrames);
        // A processor that can't prepare stays inactive.
        const auto prepared = format_core::guardHostCall (
            false,
            [&]
            {
                // The arguments are the main input and output channel counts, the larger of the
                // two total channel counts, and the block size.
                buffers.prepare (
                    processor->getMainBusNumInputChannels(), processor->getMainBusNumOutputChannels(),
                    std::max (processor->getTotalNumInputChannels(), processor->getTotalNumOutputChannels()),
                    blockSize);
                processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
                processor->prepareToPlay (sampleRate, blockSize);
                return true;
            });
        if (!prepared)
            return false;

        // tailSamples() converts seconds to samples using this rate.
        activeSampleRate = sampleRate;
        // active is set only after preparation succeeds.
        active.store (true);
        return true;
    }

    void ClapPlugin::deactivate()
    {
        if (!active.load())
            return;

        // process() checks only processing, so clearing it first stops rendering before
        // releaseResources runs.
        processing.store (false);
        active.store (false);
        processor->releaseResources();
    }

    bool ClapPlugin::startProcessing()
    {
        if (!active.load())
            return false;
        // Processing can start only on an active instance.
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
        // Only an active processor is reset, because only an active one has been prepared.
        processor->reset();
    }

    clap_process_status ClapPlugin::process (const clap_process_t* block)
    {
        // Every call outside startProcessing()/stopProcessing() fails.
        if (!processing.load() || block == nullptr)
            return CLAP_PROCESS_ERROR;

        parameterEvents->emitOutputEvents (block->out_events);
        playHead.update (block->transport);

        // Each event takes effect from its own frame: the call is rendered in pieces that end
        // where the next event falls, each as the processor would render a call of its own.
        TimedInputEvents events (block->in_events, *parameterEvents);
        // For example, 256 frames with an event at frame 100 render as render(0, 100) and then
        // render(100, 156).
        const auto rendered = format_core::renderSplitAtEvents (block->frames_count, events,
                                                                [this, block] (uint32_t first, uint32_t frames)
                                                                { return render (*block, first, frames); });
        // Host values are published once, after every piece of the block has rendered.
        parameterEvents->publishHostValues();
        return rendered ? CLAP_PROCESS_CONTINUE : CLAP_PROCESS_ERROR;
    }

    bool ClapPlugin::render (const clap_process_t& block, uint32_t first, uint32_t frames)
    {
        // A host that sends more frames than it promised at activation still gets them
        // processed, in pieces the processor was prepared for.
        const auto piece = buffers.maxFramesPerBind();
        while (frames > 0)
        {
            const auto pieceFrames = std::min (piece, frames);
            auto* audio = buffers.bind (
                mainChannels (block.audio_inputs, block.audio_inputs_count, buffers.hostInputChannels()),
                mainChannels (block.audio_outputs, block.audio_outputs_count, buffers.hostOutputChannels()), first,
                pieceFrames);
            // A failed bind fails the whole call, and process() then reports CLAP_PROCESS_ERROR.
            if (audio == nullptr)
                return false;

            // The MIDI buffer is emptied for each piece, so whatever the previous piece left in it
            // is not fed in again.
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
        // A flush is requested here, on the main thread, for changes that stopProcessing() left
        // pending.
        if (parameterEvents != nullptr && parameterEvents->hasPendingChanges())
            hostExtensions.requestParameterFlush();
    }

    //==============================================================================
    void ClapPlugin::flushParameters (const clap_input_events_t* in, const clap_output_events_t* out)
    {
        if (parameterEvents == nullptr)
            return;

        // Pending output goes out before the host's input events are applied.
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
        return format_core::guardHostCall (false,
                                           [this, stream] { return stream != nullptr && state->save (*stream); });
    }

    bool ClapPlugin::loadState (const clap_istream_t* stream)
    {
        return format_core::guardHostCall (false,
                                           [this, stream]
                                           {
                                               juce::MemoryBlock document;
                                               // The document is read in full before it is loaded.
                                               // The hostState origin and empty identity mean
                                               // ClapLoadAnnouncer names no preset to the host.
                                               return loads.has_value() && stream != nullptr &&
                                                      ProcessorState::read (*stream, document) &&
                                                      loads->loadDocument (format_core::LoadOrigin::hostState, {},
                                                                           document.getData(), document.getSize());
                                           });
    }

    bool ClapPlugin::loadPreset (uint32_t locationKind, const char* location, const char* loadKey)
    {
        const auto* catalog = format_core::presetCatalog();
        // This message stays when no branch below matches, or when the catalog gives no state and
        // no reason of its own.
        std::string error = "no such preset";
        std::optional<std::vector<uint8_t>> document;
        format_core::PresetIdentity preset;
        // A factory preset's state is made by a processor of its own, which may throw.
        const auto read = format_core::guardHostCall (
            false,
            [&]
            {
                // A factory preset is found by loadKey and a file preset by location. Any other
                // location kind leaves document empty.
                if (catalog != nullptr && locationKind == CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN && loadKey != nullptr)
                {
                    document = catalog->factoryState (loadKey, error);
                    preset = {format_core::PresetIdentity::Kind::factory, loadKey};
                }
                else if (catalog != nullptr && locationKind == CLAP_PRESET_DISCOVERY_LOCATION_FILE &&
                         location != nullptr)
                {
                    document = catalog->fileState (location, error);
                    preset = {format_core::PresetIdentity::Kind::file, location};
                }
                return true;
            });
        // A failure while reading discards anything already read.
        if (!read)
        {
            error = "the preset could not be read";
            document.reset();
        }
        // Loading is tried only once a document has been read. A refusal empties it, so a single
        // path below reports every failure.
        if (document.has_value() &&
            !(loads.has_value() && format_core::guardHostCall (false,
                                                               [&] {
                                                                   return loads->loadDocument (
                                                                       format_core::LoadOrigin::hostPreset, preset,
                                                                       document->data(), document->size());
                                                               })))
        {
            error = "the preset's state was refused";
            document.reset();
        }
        if (!document.has_value())
        {
            // The host receives the last error that was set.
            hostExtensions.presetLoadFailed (locationKind, location, loadKey, error.c_str());
            return false;
        }
        return true;
    }

    // null when init() built no gui or the processor has no editor.
    PluginGui* ClapPlugin::editorWindow() { return gui.has_value() && processor->hasEditor() ? &*gui : nullptr; }

    bool ClapPlugin::createEditor (const char* api, bool isFloating)
    {
        // Without the joined event loop, the editor would get no messages or timers.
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
        // A negative latency is reported as 0.
        return static_cast<uint32_t> (std::max (0, processor->getLatencySamples()));
    }

    uint32_t ClapPlugin::tailSamples() const
    {
        // An inactive instance has no sample rate, so its tail is 0.
        if (!active.load())
            return 0;

        // CLAP reads INT32_MAX and above as an infinite tail.
        constexpr auto infinite = static_cast<uint32_t> (std::numeric_limits<int32_t>::max());
        const auto seconds = processor->getTailLengthSeconds();
        if (std::isnan (seconds) || seconds <= 0.0)
            return 0;

        // For example, 1.5 s at 48000 Hz gives 72000 samples, while 100000 s at 48000 Hz gives
        // 4.8e9, which is reported as infinite.
        const auto samples = std::round (seconds * activeSampleRate);
        return samples >= static_cast<double> (infinite) ? infinite : static_cast<uint32_t> (samples);
    }
} // namespace clap_adapter
