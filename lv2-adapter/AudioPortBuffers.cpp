#include "AudioPortBuffers.h"

#include <algorithm>

namespace lv2_adapter
{
    AudioPortBuffers::AudioPortBuffers (uint32_t inputPorts, uint32_t outputPorts)
        : inputs (inputPorts, nullptr), outputs (outputPorts, nullptr)
    {
    }

    void AudioPortBuffers::prepare (int processorChannels, int maxFramesToExpect)
    {
        channels = std::max (processorChannels, static_cast<int> (std::max (inputs.size(), outputs.size())));
        maxFrames = static_cast<uint32_t> (maxFramesToExpect);
        spare.setSize (channels, maxFramesToExpect);
        inputSources.assign (inputs.size(), nullptr);
        channelPointers.assign (static_cast<size_t> (channels), nullptr);
    }

    void AudioPortBuffers::connectInput (uint32_t channel, const float* data) noexcept
    {
        if (channel < inputs.size())
            inputs[channel] = data;
    }

    void AudioPortBuffers::connectOutput (uint32_t channel, float* data) noexcept
    {
        if (channel < outputs.size())
            outputs[channel] = data;
    }

    juce::AudioBuffer<float>* AudioPortBuffers::bind (uint32_t first, uint32_t framesToBind)
    {
        const auto missing = [] (const auto* data) { return data == nullptr; };
        if (framesToBind > maxFrames || std::any_of (inputs.begin(), inputs.end(), missing) ||
            std::any_of (outputs.begin(), outputs.end(), missing))
            return nullptr;

        const auto frames = static_cast<int> (framesToBind);
        for (size_t in = 0; in < inputs.size(); ++in)
        {
            inputSources[in] = inputs[in] + first;
            const auto sharedWithAnotherOutput =
                std::any_of (outputs.begin(), outputs.end(),
                             [&] (const float* out) { return out == inputs[in] && (in >= outputs.size() || out != outputs[in]); });
            if (sharedWithAnotherOutput)
            {
                spare.copyFrom (static_cast<int> (in), 0, inputSources[in], frames);
                inputSources[in] = spare.getReadPointer (static_cast<int> (in));
            }
        }

        for (int channel = 0; channel < channels; ++channel)
        {
            const auto index = static_cast<size_t> (channel);
            auto* target = index < outputs.size() ? outputs[index] + first : spare.getWritePointer (channel);
            if (index >= inputs.size())
                juce::FloatVectorOperations::clear (target, frames);
            else if (target != inputSources[index])
                std::copy_n (inputSources[index], frames, target);
            channelPointers[index] = target;
        }

        view.setDataToReferTo (channelPointers.data(), channels, frames);
        return &view;
    }

    void AudioPortBuffers::clearOutputs (uint32_t frames) noexcept
    {
        for (auto* out : outputs)
            if (out != nullptr)
                std::fill_n (out, frames, 0.0f);
    }
} // namespace lv2_adapter
