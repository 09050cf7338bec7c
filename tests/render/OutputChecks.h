#pragma once

#include "AudioFiles.h"

#include <cstddef>
#include <string>

// -96 dBFS, below which the renderer counts its output as quiet.
constexpr float quietLevel = 1.5848932e-5f;

// How long the renderer's output must be, worked out from the plug-in's own output for the
// input followed by silence: the input, then the tail until it reaches longestTail frames or
// the output has been quiet (below -96 dBFS on every channel) for quietSpan frames in a row,
// quiet frames at the input's end included.
size_t lengthByTailRule (const Channels& pluginOutput, size_t inputFrames, size_t longestTail, size_t quietSpan);

// Where two signals first differ by more than tolerance over their first frames, as a message;
// empty when they agree (tolerance 0: bit for bit).
std::string firstDifference (const Channels& actual, const Channels& expected, size_t frames, float tolerance = 0.0f);

// The renderer's summary line for an output of these frames and peak.
std::string summaryLine (const std::string& outputPath, size_t frames, double sampleRate, float peak);

// The largest magnitude over the first frames of every channel.
float peakOf (const Channels& signal, size_t frames);
