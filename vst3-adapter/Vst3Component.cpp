/*
 * Implements the VST3 audio component over a ProcessorInstance that the controller may share.
 * initialize makes or keeps the instance and one main bus each way, and connect sends the
 * instance's token to the controller. setupProcessing and setActive then prepare the processor and
 * the bind, crossfade and parameter-timeline helpers. process splits each block at parameter
 * events and runs the processor on each piece. Most host calls run inside guardHostCall with
 * kResultFalse as the fallback, and state goes through ComponentState.
 */
#include "Vst3Component.h"

#include "ComponentState.h"
#include "HostText.h"
#include "InstanceMessage.h"
#include "PluginIdentity.h"

#include <EventFrameSplit.h>
#include <HostCallBoundary.h>
#include <public.sdk/source/vst/vstbus.h>
#include <SampleRateRule.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vst3_adapter
{
    using namespace Steinberg;

    namespace
    {
        // Queues one call may bring: every parameter's and a few more, as hosts may send one
        // parameter's points in two queues.
        size_t queueCapacityFor (uint32_t parameterCount) { return std::max<size_t> (64, 4 * (parameterCount + 2)); }

        // The largest block a host may announce: larger ones are refused rather than allocated.
        constexpr int32 largestBlock = 1 << 20;

        // Only mono maps to mono and any other arrangement becomes stereo, because
        // setBusArrangements has already refused everything but these two.
        juce::AudioChannelSet channelSetFor (Vst::SpeakerArrangement arrangement)
        {
            return arrangement == Vst::SpeakerArr::kMono ? juce::AudioChannelSet::mono()
                                                         : juce::AudioChannelSet::stereo();
        }

        // Uses the processor's bus name, or the fallback when it has no such bus, written into the
        // host's 128-character name buffer.
        void nameOf (juce::AudioProcessor::Bus* bus, const char* fallback, Vst::String128 name)
        {
            HostText::write (bus != nullptr ? bus->getName() : juce::String (fallback), name);
        }
    } // namespace

    // Hosts read the controller's class id from the component to pair the two halves.
    Vst3Component::Vst3Component() { setControllerClass (pluginIdentity().controllerClass); }

    // Cast to IComponent first, so the FUnknown pointer comes from one unambiguous base.
    FUnknown* Vst3Component::create() { return static_cast<Vst::IComponent*> (new Vst3Component()); }

    tresult PLUGIN_API Vst3Component::initialize (FUnknown* context)
    {
        return format_core::guardHostCall (
            tresult{kResultFalse},
            [&]() -> tresult
            {
                // The SDK base takes the host context first; if it fails, nothing of ours is made.
                const auto result = Component::initialize (context);
                if (result != kResultOk)
                    return result;
                // Made once and kept through terminate, as a controller may still hold it: hosts
                // that initialise a component again after terminate (Steinberg's validator
                // among them) need not connect the two again, and their controller must go on
                // showing the very instance the component runs.
                if (instance == nullptr)
                    instance = ProcessorInstance::create();
                // create() fails when the plug-in gives no processor or its parameter numbers
                // collide, and the host then gets kResultFalse.
                if (instance == nullptr)
                    return kResultFalse;
                // The applier is rebuilt on every initialise, because terminate drops it while the
                // instance stays.
                applier.emplace (*instance);
                auto& processor = instance->processor();
                Vst::String128 name{};
                // Both buses start as default-active stereo main buses, whatever the processor's
                // own layout; setBusArrangements may later narrow them to mono.
                nameOf (processor.getBus (true, 0), "Input", name);
                audioInputs.push_back (owned (
                    new Vst::AudioBus (name, Vst::kMain, Vst::BusInfo::kDefaultActive, Vst::SpeakerArr::kStereo)));
                nameOf (processor.getBus (false, 0), "Output", name);
                audioOutputs.push_back (owned (
                    new Vst::AudioBus (name, Vst::kMain, Vst::BusInfo::kDefaultActive, Vst::SpeakerArr::kStereo)));
                // Keeps the arrangement member, from which setActive takes the host's channel
                // count, in step with the buses.
                setBusChannels (Vst::SpeakerArr::kStereo);
                return kResultOk;
            });
    }

    tresult PLUGIN_API Vst3Component::terminate()
    {
        return format_core::guardHostCall (tresult{kResultFalse},
                                           [&]() -> tresult
                                           {
                                               // Deactivating first releases the processor's
                                               // resources before the applier goes.
                                               if (active)
                                                   setActive (false);
                                               // The instance is kept, so a controller that adopted
                                               // it still shows the same processor.
                                               applier.reset();
                                               return Component::terminate();
                                           });
    }

    tresult PLUGIN_API Vst3Component::connect (Vst::IConnectionPoint* other)
    {
        return format_core::guardHostCall (tresult{kResultFalse},
                                           [&]() -> tresult
                                           {
                                               const auto result = Component::connect (other);
                                               // The token goes out only after a successful connect
                                               // with an instance in place, and the controller
                                               // looks it up with ProcessorInstance::find.
                                               if (result == kResultTrue && instance != nullptr)
                                                   InstanceMessage::send (*this, other, instance->token());
                                               return result;
                                           });
    }

    void Vst3Component::setBusChannels (Vst::SpeakerArrangement newArrangement)
    {
        arrangement = newArrangement;
        // Only bus 0 exists in each direction, so only it is changed.
        for (auto* buses : {&audioInputs, &audioOutputs})
            if (!buses->empty())
                if (auto* bus = FCast<Vst::AudioBus> (buses->at (0).get()))
                    bus->setArrangement (newArrangement);
    }

    tresult PLUGIN_API Vst3Component::setBusArrangements (Vst::SpeakerArrangement* inputs, int32 numIns,
                                                          Vst::SpeakerArrangement* outputs, int32 numOuts)
    {
        return format_core::guardHostCall (
            tresult{kResultFalse},
            [&]() -> tresult
            {
                // Mono to mono or stereo to stereo, one bus each way, as the processor takes them.
                if (active || !initialised() || inputs == nullptr || outputs == nullptr || numIns != 1 ||
                    numOuts != 1 || inputs[0] != outputs[0] ||
                    (inputs[0] != Vst::SpeakerArr::kMono && inputs[0] != Vst::SpeakerArr::kStereo))
                    return kResultFalse;
                // The processor has the final word: if it rejects the layout, the buses keep their
                // old arrangement.
                juce::AudioProcessor::BusesLayout layout;
                layout.inputBuses.add (channelSetFor (inputs[0]));
                layout.outputBuses.add (channelSetFor (outputs[0]));
                if (!instance->processor().setBusesLayout (layout))
                    return kResultFalse;
                setBusChannels (inputs[0]);
                return kResultTrue;
            });
    }

    tresult PLUGIN_API Vst3Component::getBusArrangement (Vst::BusDirection dir, int32 index,
                                                         Vst::SpeakerArrangement& arr)
    {
        // Any direction other than kInput reads the outputs.
        auto& buses = dir == Vst::kInput ? audioInputs : audioOutputs;
        if (index < 0 || static_cast<size_t> (index) >= buses.size())
            return kInvalidArgument;
        if (auto* bus = FCast<Vst::AudioBus> (buses.at (static_cast<size_t> (index)).get()))
        {
            arr = bus->getArrangement();
            return kResultTrue;
        }
        return kResultFalse;
    }

    tresult PLUGIN_API Vst3Component::canProcessSampleSize (int32 symbolicSampleSize)
    {
        return symbolicSampleSize == Vst::kSample32 ? kResultTrue : kResultFalse;
    }

    uint32 PLUGIN_API Vst3Component::getLatencySamples()
    {
        // A negative latency from the processor is reported as 0.
        return instance != nullptr ? static_cast<uint32> (std::max (0, instance->processor().getLatencySamples())) : 0;
    }

    uint32 PLUGIN_API Vst3Component::getTailSamples()
    {
        // Before setupProcessing there is no rate to turn the tail's seconds into samples, so no
        // tail is reported.
        if (instance == nullptr || setup.sampleRate <= 0.0)
            return Vst::kNoTail;
        // For example, 2.5 s at 48000 Hz gives 120000 samples and 0.0001 s rounds up from 4.8 to
        // 5. NaN, infinity or anything at or above kInfiniteTail is reported as infinite, and a
        // negative tail clamps to 0.
        const auto samples = instance->processor().getTailLengthSeconds() * setup.sampleRate;
        if (!std::isfinite (samples) || samples >= static_cast<double> (Vst::kInfiniteTail))
            return Vst::kInfiniteTail;
        return static_cast<uint32> (std::max (0.0, std::ceil (samples)));
    }

    uint32 PLUGIN_API Vst3Component::getProcessContextRequirements()
    {
        using Requirements = Vst::IProcessContextRequirements::Flags;
        // Asks the host for every field ProcessContextPlayHead reads.
        return Requirements::kNeedTempo | Requirements::kNeedTimeSignature | Requirements::kNeedProjectTimeMusic |
               Requirements::kNeedBarPositionMusic | Requirements::kNeedTransportState;
    }

    tresult PLUGIN_API Vst3Component::setupProcessing (Vst::ProcessSetup& newSetup)
    {
        // Refused while active, since setActive sizes everything from setup; rates
        // isUsableSampleRate rejects and blocks larger than largestBlock are refused too.
        if (active || newSetup.symbolicSampleSize != Vst::kSample32 ||
            !format_core::isUsableSampleRate (newSetup.sampleRate) || newSetup.maxSamplesPerBlock <= 0 ||
            newSetup.maxSamplesPerBlock > largestBlock)
            return kResultFalse;
        setup = newSetup;
        return kResultOk;
    }

    tresult PLUGIN_API Vst3Component::setActive (TBool state)
    {
        return format_core::guardHostCall (
            tresult{kResultFalse},
            [&]() -> tresult
            {
                if (!initialised())
                    return kResultFalse;
                auto& processor = instance->processor();
                // Activating an active component, or deactivating an inactive one, changes nothing
                // and succeeds.
                if (state == static_cast<TBool> (active))
                    return kResultOk;
                if (!state)
                {
                    // active drops before releaseResources, so processCall refuses calls from then
                    // on.
                    active = false;
                    processor.releaseResources();
                    return Component::setActive (state);
                }

                // A host that activates without a setup gets JUCE's usual defaults.
                if (setup.sampleRate <= 0.0)
                    setup = {Vst::kRealtime, Vst::kSample32, 1024, 44100.0};
                // maxSamplesPerBlock fits an int, as setupProcessing caps it at largestBlock (the
                // JUCE defaults above give 1024).
                const auto maxFrames = static_cast<int> (setup.maxSamplesPerBlock);
                // The host side is mono or stereo by the chosen arrangement, and the processor
                // side takes the larger of its input and output channel counts.
                const auto hostChannels = arrangement == Vst::SpeakerArr::kMono ? 1 : 2;
                const auto processorChannels =
                    std::max (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
                // Rate, precision, offline mode and play head are all set before prepareToPlay, so
                // the processor can read them while it prepares.
                processor.setRateAndBufferSizeDetails (setup.sampleRate, maxFrames);
                processor.setProcessingPrecision (juce::AudioProcessor::singlePrecision);
                processor.setNonRealtime (setup.processMode == Vst::kOffline);
                processor.setPlayHead (&playHead);
                processor.prepareToPlay (setup.sampleRate, maxFrames);
                binding.prepare (hostChannels, hostChannels, processorChannels, maxFrames);
                crossfade.prepare (setup.sampleRate, maxFrames, processorChannels);
                // The crossfade takes the instance's current Bypass before settling, so rendering
                // begins from the state that host and saved state agree on.
                crossfade.setBypassed (instance->isBypassed());
                crossfade.settle();
                // For example, 10 parameters give max(64, 48) = 64 queues and 30 give 128.
                timeline.prepare (queueCapacityFor (instance->parameters().size()));
                // One empty MIDI buffer is passed to every processBlock, sized here rather than on
                // the audio thread.
                noMidi.ensureSize (1);
                active = true;
                return Component::setActive (state);
            });
    }

    // Starting and stopping processing needs nothing beyond what setActive does.
    tresult PLUGIN_API Vst3Component::setProcessing (TBool) { return kResultOk; }

    tresult PLUGIN_API Vst3Component::process (Vst::ProcessData& data)
    {
        return format_core::guardHostCall (tresult{kResultFalse}, [&] { return processCall (data); });
    }

    bool Vst3Component::hostBuffersFit (const Vst::ProcessData& data) const noexcept
    {
        // Bus 0 in each direction must carry at least as many channels as the bind's host side,
        // with non-null 32-bit buffers.
        const auto channels = binding.hostOutputChannels();
        return data.numInputs >= 1 && data.numOutputs >= 1 && data.inputs != nullptr && data.outputs != nullptr &&
               data.inputs[0].numChannels >= channels && data.outputs[0].numChannels >= channels &&
               data.inputs[0].channelBuffers32 != nullptr && data.outputs[0].channelBuffers32 != nullptr;
    }

    tresult Vst3Component::processCall (Vst::ProcessData& data)
    {
        // Only 32-bit calls on an active, initialised component render anything.
        if (!active || !initialised() || data.symbolicSampleSize != Vst::kSample32)
            return kResultFalse;

        // Denormals are flushed for the whole call, every piece included.
        const juce::ScopedNoDenormals noDenormals;
        playHead.update (data.processContext);
        // The timeline takes this call's parameter queues, with the applier that receives their
        // points, before any frame renders.
        timeline.begin (data.inputParameterChanges, *applier);

        // A call without audio still brings the host's values (VST3 hosts flush them that way).
        const auto frames = static_cast<uint32_t> (std::max (0, data.numSamples));
        // A negative numSamples counts as zero. With no frames, every queued value is applied and
        // kResultOk returned; with buffers that don't fit, the values are still applied, but the
        // call fails.
        if (frames == 0 || !hostBuffersFit (data))
        {
            timeline.applyRest();
            applier->publish();
            return frames == 0 ? kResultOk : kResultFalse;
        }

        // Each span that renderSplitAtEvents gives is rendered by renderPiece with its first frame
        // and count, and a false from any span fails the call.
        const auto rendered = format_core::renderSplitAtEvents (
            frames, timeline, [&] (uint32_t first, uint32_t count) { return renderPiece (data, first, count); });
        applier->publish();
        // Output is never flagged as silent, whatever the processor wrote.
        data.outputs[0].silenceFlags = 0;
        return rendered ? kResultOk : kResultFalse;
    }

    bool Vst3Component::renderPiece (const Vst::ProcessData& data, uint32_t first, uint32_t frames)
    {
        auto& processor = instance->processor();
        const auto* const* inputs = data.inputs[0].channelBuffers32;
        auto* const* outputs = data.outputs[0].channelBuffers32;
        // A host may send more frames than it announced: the piece goes in announced sizes.
        for (uint32_t done = 0; done < frames;)
        {
            // For example, with the bind prepared for 1024 frames, a 3000-frame piece goes through
            // as 1024, 1024 and 952.
            const auto count = std::min (frames - done, binding.maxFramesPerBind());
            auto* buffer = binding.bind (inputs, outputs, first + done, count);
            // A failed bind fails the call, and frames rendered before it stay as they are.
            if (buffer == nullptr)
                return false;
            // Bypass is read again for each bind, so a change made from any thread takes effect at
            // the next chunk.
            crossfade.setBypassed (instance->isBypassed());
            // engaged is read once, so the before and after steps pair up around the same
            // processBlock.
            const auto engaged = crossfade.isEngaged();
            if (engaged)
                crossfade.beforeProcessing (*buffer, static_cast<int> (count));
            processor.processBlock (*buffer, noMidi);
            if (engaged)
                crossfade.afterProcessing (*buffer, static_cast<int> (count));
            done += count;
        }
        return true;
    }

    tresult PLUGIN_API Vst3Component::setState (IBStream* state)
    {
        return format_core::guardHostCall (tresult{kResultFalse},
                                           [&]() -> tresult
                                           {
                                               // Before initialize there is no instance to load
                                               // into.
                                               if (!initialised() || state == nullptr)
                                                   return kResultFalse;
                                               // ComponentState reads the stream and loads it; if
                                               // it fails, the host gets kResultFalse.
                                               return ComponentState::load (*instance, state) ? kResultOk
                                                                                              : kResultFalse;
                                           });
    }

    tresult PLUGIN_API Vst3Component::getState (IBStream* state)
    {
        return format_core::guardHostCall (tresult{kResultFalse},
                                           [&]() -> tresult
                                           {
                                               // Saving needs the instance too, so an uninitialised
                                               // component writes nothing.
                                               if (!initialised() || state == nullptr)
                                                   return kResultFalse;
                                               return ComponentState::save (*instance, state) ? kResultOk
                                                                                              : kResultFalse;
                                           });
    }
} // namespace vst3_adapter
