#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

namespace vst3_adapter
{
    // Bypass that lets the echoes and the room ring out, without a click: on bypass the
    // processor's input fades to silence over 20 ms while the dry input fades in beside the
    // processor's output, so what is already in the delay lines and the reverb goes on sounding
    // and dies away as it would after the music stopped; on return the two fades run back. The
    // processor keeps running throughout, so it comes back with its state warm and in time.
    //
    // The fade advances one step per frame whatever the pieces a call is rendered in, so a call
    // split at a host's events sounds the same as one rendered whole.
    // Audio thread, except prepare().
    class BypassCrossfade
    {
    public:
        static constexpr double fadeSeconds = 0.02;

        // At activation: the rate, and the most frames and channels one piece has. Allocates.
        void prepare (double sampleRate, int maxFrames, int channels);

        // The Bypass to fade towards from the next frame on.
        void setBypassed (bool shouldBypass) noexcept { target = shouldBypass ? 1.0f : 0.0f; }
        // Jumps to the target at once (the host reset the instance).
        void settle() noexcept { dryGain = target; }

        // Whether any of the next piece needs the dry signal: bypassed or fading.
        bool isEngaged() const noexcept { return dryGain != 0.0f || target != 0.0f; }

        // Around one piece of `frames` frames: before processing, keeps the dry input and fades
        // the processor's input (the bound buffer, which holds the input then); after, adds the
        // faded dry input to the processor's output. Only when isEngaged().
        void beforeProcessing (juce::AudioBuffer<float>& buffer, int frames) noexcept;
        void afterProcessing (juce::AudioBuffer<float>& buffer, int frames) noexcept;

    private:
        float step = 1.0f;
        float target = 0.0f;
        // 0 while processing, 1 while bypassed.
        float dryGain = 0.0f;
        juce::AudioBuffer<float> dry;
        std::vector<float> pieceGains;
    };
} // namespace vst3_adapter
