#include "HostAudioBinding.h"

#include <algorithm>

namespace format_core
{
    void HostAudioBinding::prepare (int hostInputs, int hostOutputs, int processorChannels, int maxFramesToExpect)
    {
        mainInputs = hostInputs;
        mainOutputs = hostOutputs;
        channels = std::max ({processorChannels, hostInputs, hostOutputs});
        maxFrames = static_cast<uint32_t> (maxFramesToExpect);

        spare.setSize (channels, maxFramesToExpect);
        inputSources.assign (static_cast<size_t> (mainInputs), nullptr);
        channelPointers.assign (static_cast<size_t> (channels), nullptr);
    }

    juce::AudioBuffer<float>* HostAudioBinding::bind (const float* const* inputs, float* const* outputs, uint32_t first,
                                                      uint32_t framesToBind)
    {
        const auto missing = [] (const float* channel) { return channel == nullptr; };
        if (framesToBind > maxFrames ||
            (mainInputs > 0 && (inputs == nullptr || std::any_of (inputs, inputs + mainInputs, missing))) ||
            (mainOutputs > 0 && (outputs == nullptr || std::any_of (outputs, outputs + mainOutputs, missing))))
            return nullptr;

        const auto frames = static_cast<int> (framesToBind);
        for (int in = 0; in < mainInputs; ++in)
        {
            inputSources[static_cast<size_t> (in)] = inputs[in] + first;
            // It would be overwritten by the other channel's output before it is read.
            const auto sharedWithAnotherOutput = std::any_of (
                outputs, outputs + mainOutputs,
                [&] (const float* out) { return out == inputs[in] && (in >= mainOutputs || out != outputs[in]); });
            if (sharedWithAnotherOutput)
            {
                spare.copyFrom (in, 0, inputs[in] + first, frames);
                inputSources[static_cast<size_t> (in)] = spare.getReadPointer (in);
            }
        }

        for (int channel = 0; channel < channels; ++channel)
        {
            const auto index = static_cast<size_t> (channel);
            auto* target = channel < mainOutputs ? outputs[channel] + first : spare.getWritePointer (channel);
            if (channel >= mainInputs)
                juce::FloatVectorOperations::clear (target, frames);
            else if (target != inputSources[index])
                std::copy_n (inputSources[index], frames, target);
            channelPointers[index] = target;
        }

        view.setDataToReferTo (channelPointers.data(), channels, frames);
        return &view;
    }
} // namespace format_core
