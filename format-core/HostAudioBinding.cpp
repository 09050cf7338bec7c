/*
 * Maps the host's channel pointer arrays onto one JUCE buffer for each piece of a host call.
 * prepare sizes every vector and the spare buffer. bind first validates the pointers, once for
 * each distinct set, through checkedAlready and check. It then copies each input into the channel
 * the processor will write, moving aside any input that another channel's output would overwrite,
 * and clears channels that have no input. Finally it points view at the result.
 */
#include "HostAudioBinding.h"

#include <algorithm>

namespace format_core
{
    void HostAudioBinding::prepare (int hostInputs, int hostOutputs, int processorChannels, int maxFramesToExpect)
    {
        mainInputs = hostInputs;
        mainOutputs = hostOutputs;
        // The buffer covers the widest of the three: with 2 host inputs, 2 outputs and 4 processor
        // channels, channels 2 and 3 live in spare.
        channels = std::max ({processorChannels, hostInputs, hostOutputs});
        maxFrames = static_cast<uint32_t> (maxFramesToExpect);

        // spare has a row for every channel, so any channel index is valid for it, although only
        // moved-aside inputs and channels past the host outputs use it.
        spare.setSize (channels, maxFramesToExpect);
        inputSources.assign (static_cast<size_t> (mainInputs), nullptr);
        channelPointers.assign (static_cast<size_t> (channels), nullptr);

        // The pointer vectors are new, so the remembered check no longer holds and the first bind
        // after prepare always runs check.
        lastCheckPassed = false;
        checkedInputs.assign (static_cast<size_t> (mainInputs), nullptr);
        checkedOutputs.assign (static_cast<size_t> (mainOutputs), nullptr);
        movedAside.assign (static_cast<size_t> (mainInputs), 0);
    }

    bool HostAudioBinding::checkedAlready (const float* const* inputs, float* const* outputs) const noexcept
    {
        // A failed last check is never reused, so a host that later supplies the missing channel
        // is checked again.
        if (!lastCheckPassed || (mainInputs > 0 && inputs == nullptr) || (mainOutputs > 0 && outputs == nullptr))
            return false;
        // A plain loop: for a channel or two, a call to memcmp costs more than the comparison.
        for (int in = 0; in < mainInputs; ++in)
            if (inputs[in] != checkedInputs[static_cast<size_t> (in)])
                return false;
        for (int out = 0; out < mainOutputs; ++out)
            if (outputs[out] != checkedOutputs[static_cast<size_t> (out)])
                return false;
        return true;
    }

    bool HostAudioBinding::check (const float* const* inputs, float* const* outputs)
    {
        const auto missing = [] (const float* channel) { return channel == nullptr; };
        lastCheckPassed =
            !((mainInputs > 0 && (inputs == nullptr || std::any_of (inputs, inputs + mainInputs, missing))) ||
              (mainOutputs > 0 && (outputs == nullptr || std::any_of (outputs, outputs + mainOutputs, missing))));
        if (!lastCheckPassed)
            return false;

        std::copy_n (inputs, mainInputs, checkedInputs.begin());
        std::copy_n (outputs, mainOutputs, checkedOutputs.begin());
        // With inputs {A, B} and outputs {B, A}, input 0 equals output 1, which is not its own
        // slot, so it is moved aside, and so is input 1. With outputs {A, B}, each input shares
        // only its own slot and nothing moves. An input past the outputs that equals any output is
        // always moved.
        for (int in = 0; in < mainInputs; ++in)
            movedAside[static_cast<size_t> (in)] = std::any_of (
                outputs, outputs + mainOutputs,
                [&] (const float* out) { return out == inputs[in] && (in >= mainOutputs || out != outputs[in]); });
        return true;
    }

    juce::AudioBuffer<float>* HostAudioBinding::bind (const float* const* inputs, float* const* outputs, uint32_t first,
                                                      uint32_t framesToBind)
    {
        // A piece longer than prepared is refused, since spare holds only maxFrames per channel.
        if (framesToBind > maxFrames || (!checkedAlready (inputs, outputs) && !check (inputs, outputs)))
            return nullptr;

        const auto frames = static_cast<int> (framesToBind);
        for (int in = 0; in < mainInputs; ++in)
        {
            const auto index = static_cast<size_t> (in);
            inputSources[index] = inputs[in] + first;
            // The copy into spare happens before the output loop writes anything, so it reads the
            // input's original samples.
            if (movedAside[index] != 0)
            {
                spare.copyFrom (in, 0, inputs[in] + first, frames);
                inputSources[index] = spare.getReadPointer (in);
            }
        }

        for (int channel = 0; channel < channels; ++channel)
        {
            const auto index = static_cast<size_t> (channel);
            // For a moved-aside input past the host's outputs, target is the same spare row just
            // filled, so it equals inputSources and no copy is made.
            auto* target = channel < mainOutputs ? outputs[channel] + first : spare.getWritePointer (channel);
            // Channels without a host input start silent. An input processed in place already sits
            // at target and is left as it is.
            if (channel >= mainInputs)
                juce::FloatVectorOperations::clear (target, frames);
            else if (target != inputSources[index])
                std::copy_n (inputSources[index], frames, target);
            channelPointers[index] = target;
        }

        // view only refers to channelPointers and the host's memory and owns none of it; the next
        // bind or prepare repoints it.
        view.setDataToReferTo (channelPointers.data(), channels, frames);
        return &view;
    }
} // namespace format_core
