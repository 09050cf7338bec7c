/*
 * Compares what the renderer wrote with what the plug-in produced directly. lengthByTailRule
 * derives the expected output length, and firstDifference reports the first sample over tolerance.
 * peakOf and summaryLine rebuild the renderer's stdout line from the expected signal.
 */
#include "OutputChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

// pluginOutput must reach the returned frame on every channel, or at() throws std::out_of_range;
// callers render at least inputFrames + longestTail + 1 frames.
size_t lengthByTailRule (const Channels& pluginOutput, size_t inputFrames, size_t longestTail, size_t quietSpan)
{
    size_t quietRun = 0;
    for (size_t frame = 0;; ++frame)
    {
        // Quiet frames before the input's end already count: with inputFrames 100 and quietSpan 3,
        // quiet frames 97 to 99 give quietRun 3, so it returns 100 and there is no tail.
        if (frame >= inputFrames && (frame - inputFrames >= longestTail || quietRun >= quietSpan))
            return frame;
        const auto quiet =
            std::all_of (pluginOutput.begin(), pluginOutput.end(),
                         [&] (const auto& channel) { return std::abs (channel.at (frame)) < quietLevel; });
        // A single loud frame on any channel restarts the count.
        quietRun = quiet ? quietRun + 1 : 0;
    }
}

std::string firstDifference (const Channels& actual, const Channels& expected, size_t frames, float tolerance)
{
    if (actual.size() != expected.size())
        return std::to_string (actual.size()) + " channels, expected " + std::to_string (expected.size());
    for (size_t channel = 0; channel < actual.size(); ++channel)
    {
        if (actual[channel].size() < frames || expected[channel].size() < frames)
            return "channel " + std::to_string (channel) + " is shorter than " + std::to_string (frames) + " frames";
        for (size_t frame = 0; frame < frames; ++frame)
            if (!(std::abs (actual[channel][frame] - expected[channel][frame]) <= tolerance))
            {
                std::ostringstream message;
                message.precision (9);
                message << "channel " << channel << ", frame " << frame << ": " << actual[channel][frame]
                        << ", expected " << expected[channel][frame] << " (tolerance " << tolerance << ")";
                return message.str();
            }
    }
    return "";
}

std::string summaryLine (const std::string& outputPath, size_t frames, double sampleRate, float peak)
{
    char line[512];
    // For example, 48000 frames at 48000 Hz with peak 0.5 gives "1.000 s, peak -6.02 dBFS".
    std::snprintf (line, sizeof (line), "%s: %zu frames, %.3f s, peak %+.2f dBFS\n", outputPath.c_str(), frames,
                   static_cast<double> (frames) / sampleRate, 20.0 * std::log10 (static_cast<double> (peak)));
    return line;
}

float peakOf (const Channels& signal, size_t frames)
{
    // Magnitudes start from 0, so a signal with no channels or zero frames has peak 0.
    float peak = 0.0f;
    for (const auto& channel : signal)
        for (size_t frame = 0; frame < frames; ++frame)
            peak = std::max (peak, std::abs (channel[frame]));
    return peak;
}
