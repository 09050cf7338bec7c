/*
 * Compares two renders channel by channel and frame by frame on the raw bits of each float. It
 * counts the samples whose bits differ, the earliest differing frame across all channels, and the
 * largest absolute difference. A different channel count, or a different length in any channel,
 * ends the comparison at once with sameShape false. describe turns the result into one line for a
 * failure message.
 */
#include "RenderDifference.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>

namespace
{
    uint32_t bitsOf (float sample)
    {
        uint32_t bits;
        // memcpy reads the float's bits without breaking aliasing rules, so -0 and +0 count as
        // different and a NaN matches only the identical NaN.
        std::memcpy (&bits, &sample, sizeof (bits));
        return bits;
    }
} // namespace

RenderDifference RenderDifference::between (const claphost::Channels& rendered, const claphost::Channels& reference)
{
    RenderDifference difference;
    if (rendered.size() != reference.size())
    {
        difference.sameShape = false;
        return difference;
    }
    // Starts at the largest size_t so std::min keeps the smallest differing frame over all
    // channels; when nothing differs it stays there.
    difference.firstFrame = std::numeric_limits<size_t>::max();
    for (size_t channel = 0; channel < rendered.size(); ++channel)
    {
        const auto& ours = rendered[channel];
        const auto& theirs = reference[channel];
        if (ours.size() != theirs.size())
        {
            difference.sameShape = false;
            return difference;
        }
        for (size_t frame = 0; frame < ours.size(); ++frame)
        {
            if (bitsOf (ours[frame]) == bitsOf (theirs[frame]))
                continue;
            ++difference.differingSamples;
            difference.firstFrame = std::min (difference.firstFrame, frame);
            // A NaN on one side only is as far as a sample can be.
            const auto by = std::fabs (ours[frame] - theirs[frame]);
            difference.largest =
                std::isnan (by) ? std::numeric_limits<float>::infinity() : std::max (difference.largest, by);
        }
    }
    return difference;
}

std::string RenderDifference::describe() const
{
    if (!sameShape)
        return "the renders differ in channels or length";
    if (differingSamples == 0)
        return "every sample has the same bits";
    std::ostringstream text;
    text << differingSamples << " samples differ, the first at frame " << firstFrame << ", the largest by " << largest;
    return text.str();
}
