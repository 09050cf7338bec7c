#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

namespace vst3_adapter
{
    // The host's ProcessContext as JUCE's play head. A field the host doesn't mark valid, or
    // sends as a value the engine can't use, stays unset. Updated and read on the audio thread.
    class ProcessContextPlayHead : public juce::AudioPlayHead
    {
    public:
        void update (const Steinberg::Vst::ProcessContext* context) noexcept;

        juce::Optional<PositionInfo> getPosition() const override { return position; }

    private:
        juce::Optional<PositionInfo> position;
    };
} // namespace vst3_adapter
