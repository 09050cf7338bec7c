#include "TailRule.h"

#include <cmath>

TailRule::TailRule (uint64_t longestTailFrames, uint64_t quietFramesToStop)
    : longestTail (longestTailFrames), quietFramesNeeded (quietFramesToStop)
{
}

void TailRule::followInput (const float* const* channels, uint32_t channelCount, uint32_t frames)
{
    for (uint32_t frame = 0; frame < frames; ++frame)
        quietRun = isQuiet (channels, channelCount, frame) ? quietRun + 1 : 0;
}

uint32_t TailRule::keepOfTail (const float* const* channels, uint32_t channelCount, uint32_t frames)
{
    uint32_t kept = 0;
    while (kept < frames && !isOver())
    {
        quietRun = isQuiet (channels, channelCount, kept) ? quietRun + 1 : 0;
        ++kept;
        ++keptTailFrames;
    }
    return kept;
}

bool TailRule::isOver() const { return keptTailFrames >= longestTail || quietRun >= quietFramesNeeded; }

bool TailRule::isQuiet (const float* const* channels, uint32_t channelCount, uint32_t frame) const
{
    for (uint32_t channel = 0; channel < channelCount; ++channel)
        if (!(std::abs (channels[channel][frame]) < quietLevel))
            return false;
    return true;
}
