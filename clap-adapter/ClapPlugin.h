#pragma once

#include "AudioPorts.h"
#include "ClapLoadAnnouncer.h"
#include "HostExtensions.h"
#include "JuceRuntimeUse.h"
#include "ParameterEventBridge.h"
#include "PluginGui.h"
#include "ProcessorState.h"
#include "ClapTransportPlayHead.h"
#include <ChangeOriginMarks.h>
#include <ClapMissingDeclarations.h>
#include <HostAudioBinding.h>
#include <LoadService.h>
#include <ParameterTable.h>

#include <clap/plugin.h>
#include <clap/stream.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <optional>

namespace clap_adapter
{
    // One plug-in instance: the clap_plugin_t the host holds, and the processor it
    // drives. The C entry points (ClapPluginCallbacks) come here.
    class ClapPlugin
    {
    public:
        // The instance, without its processor: a host may create plug-ins on any thread, so
        // JUCE and the processor come with init(), on the main thread. Null when out of memory.
        static const clap_plugin_t* create (const clap_host_t& host);
        // The instance behind a clap_plugin_t that create() returned.
        static ClapPlugin& from (const clap_plugin_t* plugin);

        ~ClapPlugin();

        ClapPlugin (const ClapPlugin&) = delete;
        ClapPlugin& operator= (const ClapPlugin&) = delete;

        // Brings JUCE up, on this thread (the host's main thread) if it is the first user,
        // and makes the processor; false when it can't be made.
        bool init();
        // Whether init() made the processor and everything that serves it.
        bool isInitialised() const noexcept { return parameterEvents != nullptr; }
        bool activate (double sampleRate, uint32_t maxFrames);
        void deactivate();
        bool startProcessing();
        void stopProcessing();
        void reset();
        clap_process_status process (const clap_process_t* block);
        void onMainThread();

        const format_core::ParameterTable& parameterTable() const noexcept { return parameters; }
        void flushParameters (const clap_input_events_t* in, const clap_output_events_t* out);

        const AudioPorts& audioPorts() const noexcept { return *ports; }
        bool canConfigurePorts (const clap_audio_port_configuration_request_t* requests, uint32_t count) const;
        bool configurePorts (const clap_audio_port_configuration_request_t* requests, uint32_t count);

        bool saveState (const clap_ostream_t* stream) const;
        bool loadState (const clap_istream_t* stream);
        // A preset the plug-in's catalog knows, loaded as a state; the host hears how it went.
        bool loadPreset (uint32_t locationKind, const char* location, const char* loadKey);

        uint32_t latencySamples() const;
        uint32_t tailSamples() const;

        // Null when the processor has no editor.
        PluginGui* editorWindow();
        // Refused, with a word in the host's log, when the host can't run JUCE's loop.
        // Hosts probe the gui extension with an instance whose host offers nothing, so
        // the extension itself is offered regardless.
        bool createEditor (const char* api, bool isFloating);

    private:
        explicit ClapPlugin (const clap_host_t& host);

        // Runs the processor over frames first ... first + frames - 1 of the host's call; false
        // when the host's buffers don't hold the prepared layout.
        bool render (const clap_process_t& block, uint32_t first, uint32_t frames);

        // Declared first: JUCE must be up before the processor is made, and stay up
        // until it is gone. Taken at init.
        std::optional<juce_embedding::JuceRuntimeUse> runtimeUse;
        clap_plugin_t plugin;
        // Outlive the processor, which keeps pointers to them.
        ClapTransportPlayHead playHead;
        juce::MidiBuffer midi;

        // The processor and what serves it, from init on.
        std::unique_ptr<juce::AudioProcessor> processor;
        HostExtensions hostExtensions;
        format_core::ParameterTable parameters;
        std::optional<AudioPorts> ports;
        std::optional<ProcessorState> state;
        format_core::HostAudioBinding buffers;
        // After the processor: the editor goes first.
        std::optional<PluginGui> gui;
        bool joinedEventLoop = false;

        std::atomic<bool> active{false};
        std::atomic<bool> processing{false};
        // Written before `active` is set, read after it is seen set.
        double activeSampleRate = 0.0;

        format_core::ChangeOriginMarks changeOrigins;
        ClapLoadAnnouncer loadAnnouncer{hostExtensions};
        // Made at init; hands the processor its route for loads, which it takes back first.
        std::optional<format_core::LoadService> loads;

        // Made at init, once the parameter table exists; listens to the processor, so
        // it goes first.
        std::unique_ptr<ParameterEventBridge> parameterEvents;
    };
} // namespace clap_adapter
