/*
 * Presents the host's main input and output channels for one frame range as a JUCE AudioBuffer,
 * without allocating on the audio thread. prepare sizes the spare buffer and pointer arrays for
 * the processor's layout and largest block. Each bind points every processor channel at a host
 * output, or at a spare row for channels past the main outputs, and fills it with the matching
 * input or with silence, since JUCE processes in place. Only the first buffer in each direction is
 * read.
 */
#include "HostBufferView.h"

#include <algorithm>

namespace clap_adapter
{
    namespace
    {
        // The channel pointers of the host's first (main) buffer, if it holds at least
        // the given number of channels.
        float* const* channelsOf (const clap_audio_buffer_t* buffers, uint32_t bufferCount, int needed)
        {
            // Zero needed channels gives null; bind treats that as acceptable because it only
            // fails when the count is above zero.
            if (needed == 0)
                return nullptr;
            // The buffer must carry 32-bit data and at least the needed channels; extra host
            // channels are ignored.
            if (buffers == nullptr || bufferCount == 0 || buffers[0].data32 == nullptr ||
                buffers[0].channel_count < static_cast<uint32_t> (needed))
                return nullptr;

            auto* const* data = buffers[0].data32;
            const auto allThere =
                std::all_of (data, data + needed, [] (const float* channel) { return channel != nullptr; });
            return allThere ? data : nullptr;
        }
    } // namespace

    void HostBufferView::prepare (const juce::AudioProcessor& processor, int maxFramesToExpect)
    {
        mainInputs = processor.getMainBusNumInputChannels();
        mainOutputs = processor.getMainBusNumOutputChannels();
        // Totals can exceed the main-bus counts; those extra channels live only in spare.
        channels = std::max (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
        maxFrames = static_cast<uint32_t> (maxFramesToExpect);

        // All allocation happens here, so bind can run on the audio thread.
        spare.setSize (channels, maxFramesToExpect);
        inputSources.assign (static_cast<size_t> (mainInputs), nullptr);
        channelPointers.assign (static_cast<size_t> (channels), nullptr);
    }

    juce::AudioBuffer<float>* HostBufferView::bind (const clap_process_t& process, uint32_t first,
                                                    uint32_t framesToBind)
    {
        // spare holds only maxFrames, so a longer range is refused rather than overrunning it.
        if (framesToBind > maxFrames)
            return nullptr;

        const auto* const* hostInputs = channelsOf (process.audio_inputs, process.audio_inputs_count, mainInputs);
        auto* const* hostOutputs = channelsOf (process.audio_outputs, process.audio_outputs_count, mainOutputs);
        // A missing main buffer gives null, which the caller takes as the host not holding the
        // prepared layout.
        if ((mainInputs > 0 && hostInputs == nullptr) || (mainOutputs > 0 && hostOutputs == nullptr))
            return nullptr;

        const auto frames = static_cast<int> (framesToBind);

        // An input that shares memory with a different output channel would be
        // overwritten before it is read: such inputs are moved aside first.
        auto crossed = false;
        // Compares base pointers: if in[1] equals out[0], copying input 0 into out[0] would wipe
        // input 1 before it is read. The same pointer for in[n] and out[n] is plain in-place use
        // and is not counted.
        for (int in = 0; in < mainInputs; ++in)
            for (int out = 0; out < mainOutputs; ++out)
                crossed = crossed || (in != out && hostInputs[in] == hostOutputs[out]);

        for (int in = 0; in < mainInputs; ++in)
        {
            inputSources[static_cast<size_t> (in)] = hostInputs[in] + first;
            if (crossed)
            {
                // Once any crossing is found, every input is copied into spare, not only the
                // crossed ones.
                spare.copyFrom (in, 0, hostInputs[in] + first, frames);
                inputSources[static_cast<size_t> (in)] = spare.getReadPointer (in);
            }
        }

        for (int channel = 0; channel < channels; ++channel)
        {
            // Channels past the host's main outputs get a spare row, so the processor can still
            // write to them.
            auto* target = channel < mainOutputs ? hostOutputs[channel] + first : spare.getWritePointer (channel);
            // Channels without a main input start silent; where target already is the input, as
            // with in-place buffers, the copy is skipped.
            if (channel >= mainInputs)
                juce::FloatVectorOperations::clear (target, frames);
            else if (target != inputSources[static_cast<size_t> (channel)])
                std::copy_n (inputSources[static_cast<size_t> (channel)], frames, target);

            channelPointers[static_cast<size_t> (channel)] = target;
        }

        // The view only points at host or spare memory, so it is valid until the next bind or
        // prepare.
        view.setDataToReferTo (channelPointers.data(), channels, frames);
        return &view;
    }
} // namespace clap_adapter
