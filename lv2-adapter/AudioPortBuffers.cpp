/*
 * Keeps the host's per-port buffer pointers and hands them to the shared binding. Ports start null
 * until connected, and connections to channels beyond the port counts are ignored. prepare must
 * size the binding before bind wraps a frame range of the pointers.
 */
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
        binding.prepare (static_cast<int> (inputs.size()), static_cast<int> (outputs.size()), processorChannels,
                         maxFramesToExpect);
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

    juce::AudioBuffer<float>* AudioPortBuffers::bind (uint32_t first, uint32_t frames)
    {
        // The current pointer arrays are passed on every call, so a port reconnected between runs
        // is used at the next bind.
        return binding.bind (inputs.data(), outputs.data(), first, frames);
    }

    void AudioPortBuffers::clearOutputs (uint32_t frames) noexcept
    {
        // Unconnected ports are skipped.
        for (auto* out : outputs)
            if (out != nullptr)
                std::fill_n (out, frames, 0.0f);
    }
} // namespace lv2_adapter
