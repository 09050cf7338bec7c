/*
 * Runs the bypass crossfade around each rendered piece: beforeProcessing steps the dry gain
 * towards the target once per frame, records each frame's gain, keeps the input and scales the
 * processor's input by one minus that gain. afterProcessing, on the same buffer and frames after
 * processing, adds the kept input back at those gains. prepare must size the buffers first.
 */
#include "BypassCrossfade.h"

#include <algorithm>
#include <cmath>

namespace vst3_adapter
{
    void BypassCrossfade::prepare (double sampleRate, int maxFrames, int channels)
    {
        // At 48 kHz the fade is 960 frames, so each step is 1/960; a rate that rounds to zero
        // frames makes the fade a one-frame jump.
        step = static_cast<float> (1.0 / std::max (1.0, std::round (fadeSeconds * sampleRate)));
        dry.setSize (std::max (1, channels), std::max (1, maxFrames));
        pieceGains.assign (static_cast<size_t> (std::max (1, maxFrames)), 0.0f);
    }

    void BypassCrossfade::beforeProcessing (juce::AudioBuffer<float>& buffer, int frames) noexcept
    {
        // Frames beyond prepare's maximum are left untouched, in both calls alike.
        frames = std::min (frames, static_cast<int> (pieceGains.size()));
        for (int frame = 0; frame < frames; ++frame)
        {
            dryGain = dryGain < target ? std::min (target, dryGain + step) : std::max (target, dryGain - step);
            pieceGains[static_cast<size_t> (frame)] = dryGain;
        }

        const auto channels = std::min (buffer.getNumChannels(), dry.getNumChannels());
        for (int channel = 0; channel < channels; ++channel)
        {
            auto* signal = buffer.getWritePointer (channel);
            auto* kept = dry.getWritePointer (channel);
            for (int frame = 0; frame < frames; ++frame)
            {
                kept[frame] = signal[frame];
                signal[frame] *= 1.0f - pieceGains[static_cast<size_t> (frame)];
            }
        }
    }

    void BypassCrossfade::afterProcessing (juce::AudioBuffer<float>& buffer, int frames) noexcept
    {
        frames = std::min (frames, static_cast<int> (pieceGains.size()));
        const auto channels = std::min (buffer.getNumChannels(), dry.getNumChannels());
        for (int channel = 0; channel < channels; ++channel)
        {
            auto* signal = buffer.getWritePointer (channel);
            const auto* kept = dry.getReadPointer (channel);
            for (int frame = 0; frame < frames; ++frame)
                signal[frame] += kept[frame] * pieceGains[static_cast<size_t> (frame)];
        }
    }
} // namespace vst3_adapter
