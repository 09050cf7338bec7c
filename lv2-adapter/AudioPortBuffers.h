#pragma once

#include <HostAudioBinding.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace lv2_adapter
{
    // The buffers the host connected to the audio ports, bound for the processor as
    // format_core::HostAudioBinding binds any host's (audio thread, allocates nothing).
    class AudioPortBuffers
    {
    public:
        AudioPortBuffers (uint32_t inputPorts, uint32_t outputPorts);

        // At activation: the processor's channel count and the most frames one bind takes.
        void prepare (int processorChannels, int maxFrames);

        void connectInput (uint32_t channel, const float* data) noexcept;
        void connectOutput (uint32_t channel, float* data) noexcept;

        // Frames first … first + frames - 1 of the ports, at most the prepared maximum. Null
        // while a port has no buffer.
        juce::AudioBuffer<float>* bind (uint32_t first, uint32_t frames);
        // Silence in the connected output ports, for a run that can't be processed.
        void clearOutputs (uint32_t frames) noexcept;

        uint32_t maxFramesPerBind() const noexcept { return binding.maxFramesPerBind(); }

    private:
        std::vector<const float*> inputs;
        std::vector<float*> outputs;
        format_core::HostAudioBinding binding;
    };
} // namespace lv2_adapter
