#include "TailRule.h"

#include <cmath>

TailRule::TailRule (uint64_t longestTailFrames, uint64_t quietFramesToStop)
    : longestTail (longestTailFrames), quietFramesNeeded (quietFramesToStop)
{
}

// Only the quiet run at the end of the block matters, so the block is read from its end back
// to its last loud frame: one frame for most blocks of music.
void TailRule::followInput (const float* const* channels, uint32_t channelCount, uint32_t frames)
{
    for (auto frame = frames; frame > 0; --frame)
        if (!isQuiet (channels, channelCount, frame - 1))
        {
            quietRun = frames - frame;
            return;
        }
    quietRun += frames;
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
