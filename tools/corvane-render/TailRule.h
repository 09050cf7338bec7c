#pragma once

#include <cstdint>

// Decides how much of what an effect gives out after its input has ended belongs to the
// output: at most the tail the plug-in declares, and no more once the output has stayed
// below -96 dBFS for a second, where even a 24-bit file holds little but its lowest bits.
// The quiet second is kept, so the output never ends on a cut. Quiet at the end of the input
// counts towards the second too: an effect that is already silent gets no tail to speak of.
class TailRule
{
public:
    // 10^(-96/20): -96 dBFS as a linear level.
    static constexpr float quietLevel = 1.5848932e-5f;

    TailRule (uint64_t longestTailFrames, uint64_t quietFramesToStop);

    // Output produced while the input lasts: it only counts towards the quiet second.
    void followInput (const float* const* channels, uint32_t channelCount, uint32_t frames);

    // How many of these frames, produced after the input, belong to the output: fewer than
    // given once the tail is over.
    uint32_t keepOfTail (const float* const* channels, uint32_t channelCount, uint32_t frames);

    // Whether the tail has ended: its longest length is reached, or the output has been quiet
    // for long enough. Meaningful once the input is over.
    bool isOver() const;

private:
    bool isQuiet (const float* const* channels, uint32_t channelCount, uint32_t frame) const;

    uint64_t longestTail;
    uint64_t quietFramesNeeded;
    uint64_t quietRun = 0;
    uint64_t keptTailFrames = 0;
};
