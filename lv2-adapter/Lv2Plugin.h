#pragma once

#include "AudioPortBuffers.h"
#include "ControlPortInputs.h"
#include "EditorPortWrites.h"
#include "HostFeatures.h"
#include "Lv2LoadAnnouncer.h"
#include "PortLayout.h"
#include "TransportPlayHead.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <JuceRuntimeUse.h>
#include <LoadService.h>
#include <lv2/atom/atom.h>
#include <lv2/state/state.h>

#include <atomic>
#include <memory>

namespace lv2_adapter
{
    // One plug-in instance: the LV2_Handle the host holds, and the processor it drives. The C
    // entry points (Lv2Entry) come here. LV2's threading classes apply: instantiate, activate,
    // deactivate, the state calls and cleanup on the host's main thread, never at once; run and
    // connect on the audio thread.
    class Lv2Plugin
    {
    public:
        // Brings JUCE up (on this thread, if it is the first user) and makes the processor; null
        // when it can't be made or the rate is none audio hardware offers.
        static Lv2Plugin* create (double sampleRate, const LV2_Feature* const* features);
        static Lv2Plugin& from (void* handle) { return *static_cast<Lv2Plugin*> (handle); }

        void connect (uint32_t port, void* data) noexcept;
        void activate();
        void run (uint32_t frames) noexcept;
        void deactivate();

        LV2_State_Status save (LV2_State_Store_Function store, LV2_State_Handle handle);
        // The control ports are the authority for the parameters, as LV2's state model has it (a
        // plug-in is its port values plus a dictionary for what has no port): the document keeps
        // everything else, and its parameter values give way to the ports at the next run. Only a
        // state saved by the earlier LV2, whose ports the host never had, keeps its values until
        // a port moves.
        LV2_State_Status restore (LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

        juce::AudioProcessor& audioProcessor() noexcept { return *processor; }
        // For a UI with instance-access: the marks of the changes that are not the user's, what
        // the editor has written to the ports, and where the plug-in's own loads are written from.
        const format_core::ChangeOriginMarks& changeOriginMarks() const noexcept { return changeOrigins; }
        EditorPortWrites& editorPortWrites() noexcept { return editorWrites; }
        Lv2LoadAnnouncer& hostLoadAnnouncer() noexcept { return loadAnnouncer; }
        const PortLayout& portLayout() const noexcept { return layout; }

    private:
        Lv2Plugin (double sampleRate, const LV2_Feature* const* features);

        LV2_State_Status restoreEarlierState (LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

        // Declared first: JUCE must be up before the processor is made and stay up until it is gone.
        juce_embedding::JuceRuntimeUse runtimeUse;
        const double rate;
        // The block size asked of the processor: the host's bound, else what a host will
        // rarely exceed; a longer run is processed in pieces of this size.
        const int maxBlockSize;
        // Outlives the processor, which keeps a pointer to it.
        TransportPlayHead playHead;
        std::unique_ptr<juce::AudioProcessor> processor;
        PortLayout layout;
        format_core::ChangeOriginMarks changeOrigins;
        EditorPortWrites editorWrites;
        ControlPortInputs controls;
        AudioPortBuffers audio;
        juce::MidiBuffer midi;
        float* latencyPort = nullptr;
        const LV2_Atom_Sequence* transportPort = nullptr;
        Lv2LoadAnnouncer loadAnnouncer;
        // Hands the processor its route for loads, and takes it back before the processor goes.
        format_core::LoadService loads;
        LV2_URID stateKey = 0;
        LV2_URID chunkType = 0;
        // Where the earlier LV2 (JUCE's own wrapper, same plug-in URI) kept its state: the same
        // document, base64 text as an atom:String under "<uri>:StateString", or a factory
        // program's index as an atom:Int under "<uri>:Program".
        LV2_URID earlierStateKey = 0;
        LV2_URID earlierProgramKey = 0;
        LV2_URID stringType = 0;
        LV2_URID intType = 0;
        std::atomic<bool> active{false};
    };
} // namespace lv2_adapter
