#pragma once

#include <ChangeOriginMarks.h>
#include <HostLoadAnnouncer.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <JuceRuntimeUse.h>
#include <LoadService.h>
#include <ParameterTable.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace vst3_adapter
{
    // One plug-in instance as both VST3 halves see it: the processor, its parameters as hosts
    // number them, the instance's Bypass, and the load service every load goes through.
    //
    // The audio component makes one at its initialize; the edit controller adopts it when the host
    // connects the two, and until then (or in a host that never connects them, as validators
    // do) makes one of its own, so that it can answer for the parameters all the same. Both
    // halves run in one process on Linux, so sharing one processor is what lets the editor show
    // and change the very processor the host runs: a preset the editor loads, a paste, are the
    // component's. The component's token, sent to the controller through the host's
    // connection, is looked up among the live instances, so a message nobody's component sent
    // adopts nothing.
    class ProcessorInstance : private format_core::HostLoadAnnouncer
    {
    public:
        // Null when the processor can't be made or its parameters can't be numbered apart.
        // [main thread]
        static std::shared_ptr<ProcessorInstance> create();
        // The live instance with this token, or null.
        static std::shared_ptr<ProcessorInstance> find (int64_t token);

        ~ProcessorInstance() override;

        ProcessorInstance (const ProcessorInstance&) = delete;
        ProcessorInstance& operator= (const ProcessorInstance&) = delete;

        juce::AudioProcessor& processor() const noexcept { return *audioProcessor; }
        const format_core::ParameterTable& parameters() const noexcept { return table; }
        format_core::ChangeOriginMarks& originMarks() noexcept { return marks; }
        format_core::LoadService& loads() noexcept { return *loadService; }
        int64_t token() const noexcept { return instanceToken; }

        // The Bypass host and state agree on: 0 or 1. [any thread]
        bool isBypassed() const noexcept { return bypassed.load(); }
        void setBypassed (bool shouldBypass) noexcept { bypassed.store (shouldBypass); }

        // Who tells the host of a load: the controller that has adopted the instance, or
        // nobody. [main thread]
        void setLoadAnnouncer (format_core::HostLoadAnnouncer* announcer) noexcept { loadAnnouncer = announcer; }

    private:
        ProcessorInstance();
        void announceLoad (format_core::LoadOrigin origin, const format_core::PresetIdentity& preset) override;

        // First in, last out: JUCE is up before the processor is made and goes after it.
        juce_embedding::JuceRuntimeUse runtimeUse;
        std::unique_ptr<juce::AudioProcessor> audioProcessor;
        format_core::ParameterTable table;
        format_core::ChangeOriginMarks marks;
        std::unique_ptr<format_core::LoadService> loadService;
        format_core::HostLoadAnnouncer* loadAnnouncer = nullptr;
        std::atomic<bool> bypassed{false};
        int64_t instanceToken;
    };
} // namespace vst3_adapter
