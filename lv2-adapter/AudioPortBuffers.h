#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace lv2_adapter
{
    // Lets the processor work directly in the host's output port buffers: a juce::AudioBuffer
    // that refers to them, with the inputs copied over first. LV2 lets a host give an input
    // and an output port one buffer; an input that shares memory with another channel's output
    // is moved aside before anything is written. Channels the ports don't cover live in a
    // spare buffer. Storage is made in prepare(), so binding allocates nothing (audio thread).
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

        uint32_t maxFramesPerBind() const noexcept { return maxFrames; }

    private:
        std::vector<const float*> inputs;
        std::vector<float*> outputs;
        int channels = 0;
        uint32_t maxFrames = 0;

        juce::AudioBuffer<float> spare;
        std::vector<const float*> inputSources;
        std::vector<float*> channelPointers;
        juce::AudioBuffer<float> view;
    };
} // namespace lv2_adapter
