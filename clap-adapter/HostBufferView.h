#pragma once

#include <clap/process.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace clap_adapter
{
    // Lets the processor work directly in the host's output buffers: a
    // juce::AudioBuffer that refers to them, with the input copied over first unless
    // the host processes in place. Channels the host doesn't provide (extra buses)
    // live in a spare buffer. All storage is made in prepare(), so binding a block on
    // the audio thread allocates nothing (JUCE's buffer keeps up to 31 channel
    // pointers inline).
    class HostBufferView
    {
    public:
        // At activation; the processor's layout can't change until deactivation.
        void prepare (const juce::AudioProcessor& processor, int maxFrames);

        // The frames first ... first + frames - 1 of the host's block, at most the
        // prepared maximum. Null when the host's buffers don't hold the prepared layout.
        juce::AudioBuffer<float>* bind (const clap_process_t& process, uint32_t first, uint32_t frames);

        // The most frames one bind takes: the maximum prepared for.
        uint32_t maxFramesPerBind() const noexcept { return maxFrames; }

    private:
        int mainInputs = 0;
        int mainOutputs = 0;
        int channels = 0;
        uint32_t maxFrames = 0;

        juce::AudioBuffer<float> spare;
        std::vector<const float*> inputSources;
        std::vector<float*> channelPointers;
        juce::AudioBuffer<float> view;
    };
} // namespace clap_adapter
