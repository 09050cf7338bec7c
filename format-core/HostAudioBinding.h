#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <vector>

namespace format_core
{
    // Lets the processor work directly in the host's output buffers: a juce::AudioBuffer that
    // refers to them, with the inputs copied over first unless the host processes in place. Every
    // format lets a host give an input and an output one buffer; an input that shares memory with
    // another channel's output is moved aside before anything is written. Channels the host
    // doesn't provide (extra buses) live in a spare buffer. All storage is made in prepare(), so
    // binding allocates nothing (JUCE's buffer keeps up to 31 channel pointers inline).
    class HostAudioBinding
    {
    public:
        // At activation: the channels the host provides on the main input and output, every
        // channel the processor works on, and the most frames one bind takes.
        void prepare (int hostInputs, int hostOutputs, int processorChannels, int maxFrames);

        // Frames first … first + frames - 1 of the host's channels (inputs[0 … hostInputs - 1] and
        // outputs[0 … hostOutputs - 1] of prepare()), at most the prepared maximum. Null when a
        // channel the host must provide is missing. Audio thread.
        juce::AudioBuffer<float>* bind (const float* const* inputs, float* const* outputs, uint32_t first,
                                        uint32_t frames);

        // The channels the host must provide, as prepared.
        int hostInputChannels() const noexcept { return mainInputs; }
        int hostOutputChannels() const noexcept { return mainOutputs; }
        // The most frames one bind takes: the maximum prepared for.
        uint32_t maxFramesPerBind() const noexcept { return maxFrames; }

    private:
        // Whether the host's channels are the ones the last bind checked: a host that splits its
        // call at events binds the same channels once per piece, and they need checking once.
        bool checkedAlready (const float* const* inputs, float* const* outputs) const noexcept;
        // Whether every channel is there, and which inputs share memory with another output;
        // remembers the channels for checkedAlready.
        bool check (const float* const* inputs, float* const* outputs);

        int mainInputs = 0;
        int mainOutputs = 0;
        int channels = 0;
        uint32_t maxFrames = 0;

        juce::AudioBuffer<float> spare;
        std::vector<const float*> inputSources;
        std::vector<float*> channelPointers;
        juce::AudioBuffer<float> view;

        // The host's channels as the last bind found them, and per input whether it must be
        // moved aside (it would be overwritten by another channel's output before it is read).
        bool lastCheckPassed = false;
        std::vector<const float*> checkedInputs;
        std::vector<float*> checkedOutputs;
        std::vector<char> movedAside;
    };
} // namespace format_core
