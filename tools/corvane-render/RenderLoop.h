#pragma once

#include "AudioFileInput.h"
#include "ProgressBar.h"
#include "TailRule.h"
#include "WavFileWriter.h"

#include "HostedPlugin.h"
#include "ProcessBlock.h"

#include <cstdint>
#include <vector>

struct RenderResult
{
    uint64_t frames = 0;           // written to the output
    float peak = 0.0f;             // linear
    double pluginSeconds = 0.0;    // wall time inside process()
    double pluginCpuSeconds = 0.0; // CPU time of the blocks, undisturbed by other programs' load
    double readingSeconds = 0.0;
    double writingSeconds = 0.0;
};

// Streams the input through the active plug-in in blocks of blockSize frames and the result
// into the output, then runs the plug-in on silence for as long as the tail rule wants. The
// blocks run on without a break from the input into the tail, as in a host whose song goes on
// after the clip. The file is read and written in chunks of several blocks, so that per-call
// costs stay out of the block loop. The block in which the tail ends is processed whole, as a
// host would, and written only up to the end.
class RenderLoop
{
public:
    static constexpr uint32_t blockSize = 512;
    static constexpr uint32_t blocksPerChunk = 16;

    // The plug-in must be active with blockSize frames as its maximum.
    RenderLoop (claphost::HostedPlugin& plugin, uint32_t channelCount, double tempo);

    // longestTail is the tail rule's longest tail, for the progress bar. Throws RenderError
    // when the plug-in reports an error or a file fails.
    RenderResult run (AudioFileInput& input, WavFileWriter& output, TailRule& tail, uint64_t longestTail,
                      ProgressBar& progress);

private:
    void processBlock (float* const* in, float* const* out, uint64_t position, RenderResult& result);

    claphost::HostedPlugin& plugin;
    claphost::ProcessBlock block;
    uint32_t channels;
    std::vector<float*> inputPointers;
    std::vector<float*> outputPointers;
};
