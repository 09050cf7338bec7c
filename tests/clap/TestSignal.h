#pragma once

#include "BlockRenderer.h"

#include <cstddef>
#include <cstdint>

namespace TestSignal
{
    // Seeded noise with an impulse every 4000 samples, near full scale: something for every stage
    // to ring on.
    inline claphost::Channels noiseWithImpulses (uint32_t channelCount, size_t length, uint32_t seed)
    {
        claphost::Channels signal (channelCount, std::vector<float> (length));
        uint32_t state = seed;
        for (auto& channel : signal)
            for (size_t i = 0; i < length; ++i)
            {
                state = state * 1664525u + 1013904223u;
                const auto noise = static_cast<float> (state >> 8) / static_cast<float> (1u << 24) * 1.6f - 0.8f;
                channel[i] = i % 4000 == 0 ? 1.0f : noise;
            }
        return signal;
    }
} // namespace TestSignal
