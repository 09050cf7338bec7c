#pragma once

#include "BlockRenderer.h"

#include <cstddef>
#include <string>

// How far one render is from another, sample by sample and bit by bit: two renders are the same
// only when every float has the same bits (so -0 against +0, or two NaNs, count as different).
struct RenderDifference
{
    bool sameShape = true;
    size_t differingSamples = 0;
    // The first frame at which any channel differs; meaningless when none does.
    size_t firstFrame = 0;
    float largest = 0.0f;

    static RenderDifference between (const claphost::Channels& rendered, const claphost::Channels& reference);

    // For a failure message: "12 samples differ, the first at frame 480, the largest by 5.96e-08".
    std::string describe() const;
};
