#pragma once

#include "BypassCrossfade.h"
#include "ParameterPointApplier.h"
#include "ParameterPointTimeline.h"
#include "ProcessContextPlayHead.h"
#include "ProcessorInstance.h"

#include <HostAudioBinding.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <public.sdk/source/vst/vstcomponent.h>

#include <memory>
#include <optional>

namespace vst3_adapter
{
    // The audio half of the plug-in: the processor's buses, its state, and its processing with
    // each parameter point applied at its own sample offset. Owns the instance the controller
    // adopts once the host connects the two (see ProcessorInstance), from the first initialize
    // to its release.
    //
    // Threads, as VST3 has them: everything on the host's main thread but process(), which runs
    // on its audio thread between setProcessing (true) and setProcessing (false), never
    // alongside setActive, setupProcessing or setBusArrangements.
    class Vst3Component : public Steinberg::Vst::Component,
                          public Steinberg::Vst::IAudioProcessor,
                          public Steinberg::Vst::IProcessContextRequirements
    {
    public:
        Vst3Component();

        static Steinberg::FUnknown* create();

        // IPluginBase
        Steinberg::tresult PLUGIN_API initialize (Steinberg::FUnknown* context) override;
        Steinberg::tresult PLUGIN_API terminate() override;

        // IConnectionPoint: tells the controller which instance to adopt.
        Steinberg::tresult PLUGIN_API connect (Steinberg::Vst::IConnectionPoint* other) override;

        // IComponent
        Steinberg::tresult PLUGIN_API setActive (Steinberg::TBool state) override;
        Steinberg::tresult PLUGIN_API setState (Steinberg::IBStream* state) override;
        Steinberg::tresult PLUGIN_API getState (Steinberg::IBStream* state) override;

        // IAudioProcessor
        Steinberg::tresult PLUGIN_API setBusArrangements (Steinberg::Vst::SpeakerArrangement* inputs,
                                                          Steinberg::int32 numIns,
                                                          Steinberg::Vst::SpeakerArrangement* outputs,
                                                          Steinberg::int32 numOuts) override;
        Steinberg::tresult PLUGIN_API getBusArrangement (Steinberg::Vst::BusDirection dir, Steinberg::int32 index,
                                                         Steinberg::Vst::SpeakerArrangement& arr) override;
        Steinberg::tresult PLUGIN_API canProcessSampleSize (Steinberg::int32 symbolicSampleSize) override;
        Steinberg::uint32 PLUGIN_API getLatencySamples() override;
        Steinberg::tresult PLUGIN_API setupProcessing (Steinberg::Vst::ProcessSetup& setup) override;
        Steinberg::tresult PLUGIN_API setProcessing (Steinberg::TBool state) override;
        Steinberg::tresult PLUGIN_API process (Steinberg::Vst::ProcessData& data) override;
        Steinberg::uint32 PLUGIN_API getTailSamples() override;

        // IProcessContextRequirements
        Steinberg::uint32 PLUGIN_API getProcessContextRequirements() override;

        OBJ_METHODS (Vst3Component, Component)
        DEFINE_INTERFACES
        DEF_INTERFACE (IAudioProcessor)
        DEF_INTERFACE (IProcessContextRequirements)
        END_DEFINE_INTERFACES (Component)
        REFCOUNT_METHODS (Component)

    private:
        // Between initialize and terminate; the instance outlives terminate (see initialize).
        bool initialised() const noexcept { return applier.has_value(); }
        Steinberg::tresult processCall (Steinberg::Vst::ProcessData& data);
        bool renderPiece (const Steinberg::Vst::ProcessData& data, uint32_t first, uint32_t frames);
        bool hostBuffersFit (const Steinberg::Vst::ProcessData& data) const noexcept;
        void setBusChannels (Steinberg::Vst::SpeakerArrangement arrangement);

        std::shared_ptr<ProcessorInstance> instance;
        std::optional<ParameterPointApplier> applier;
        ParameterPointTimeline timeline;
        format_core::HostAudioBinding binding;
        BypassCrossfade crossfade;
        ProcessContextPlayHead playHead;
        juce::MidiBuffer noMidi;
        Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, 0, 0.0};
        Steinberg::Vst::SpeakerArrangement arrangement = Steinberg::Vst::SpeakerArr::kStereo;
        bool active = false;
    };
} // namespace vst3_adapter
