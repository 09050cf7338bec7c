/*
 * Drives the plug-in over the whole input plus its tail: each chunk of input is read into one
 * buffer, processed block by block straight into another, trimmed by TailRule and written. Both
 * buffers are reused for every chunk. Reading, plug-in wall time, plug-in CPU time and writing are
 * timed separately into the RenderResult, along with the frames written and the peak of the kept
 * output.
 */
#include "RenderLoop.h"

#include "RenderError.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

namespace
{
    using Clock = std::chrono::steady_clock;

    double secondsSince (Clock::time_point start)
    {
        return std::chrono::duration<double> (Clock::now() - start).count();
    }

    // This thread's CPU time. Read once per chunk: unlike the steady clock, it takes a system call.
    double threadCpuSeconds()
    {
        timespec now{};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double> (now.tv_sec) + 1e-9 * static_cast<double> (now.tv_nsec);
    }

    // Samples of every channel, handed out as the pointer arrays that readers, writers and the
    // tail rule take, from any frame on.
    class ChannelBuffer
    {
    public:
        ChannelBuffer (uint32_t channelCount, uint32_t frames)
            : storage (channelCount, std::vector<float> (frames)), pointers (channelCount)
        {
        }

        // All calls share one pointer array, so each call overwrites what an earlier call on the
        // same buffer returned.
        float* const* from (uint32_t frame)
        {
            for (size_t channel = 0; channel < storage.size(); ++channel)
                pointers[channel] = storage[channel].data() + frame;
            return pointers.data();
        }

        // Past the end of the input the plug-in is fed zeros for the rest of the chunk.
        void silence (uint32_t fromFrame)
        {
            for (auto& channel : storage)
                std::fill (channel.begin() + fromFrame, channel.end(), 0.0f);
        }

        // JUCE's SIMD search: this looks at every sample of the output.
        float peak (uint32_t frames) const
        {
            float loudest = 0.0f;
            for (const auto& channel : storage)
            {
                const auto range =
                    juce::FloatVectorOperations::findMinAndMax (channel.data(), static_cast<int> (frames));
                // Negating the minimum makes the peak the largest absolute sample: -0.9 beats 0.7.
                loudest = std::max ({loudest, -range.getStart(), range.getEnd()});
            }
            return loudest;
        }

    private:
        std::vector<std::vector<float>> storage;
        std::vector<float*> pointers;
    };
} // namespace

RenderLoop::RenderLoop (claphost::HostedPlugin& hostedPlugin, uint32_t channelCount, double tempo)
    : plugin (hostedPlugin), block (channelCount, blockSize), channels (channelCount), inputPointers (channelCount),
      outputPointers (channelCount)
{
    block.setTempo (tempo);
}

RenderResult RenderLoop::run (AudioFileInput& input, WavFileWriter& output, TailRule& tail, uint64_t longestTail,
                              ProgressBar& progress)
{
    constexpr auto chunkFrames = blockSize * blocksPerChunk;
    const auto inputFrames = input.lengthInFrames();
    const auto expectedFrames = inputFrames + longestTail;
    ChannelBuffer in (channels, chunkFrames);
    ChannelBuffer out (channels, chunkFrames);
    RenderResult result;
    uint64_t position = 0;
    // Clamped at 0, since position advances by whole blocks and can pass the input's end.
    const auto inputLeft = [&] { return inputFrames - std::min (position, inputFrames); };
    // The render ends only when all input is consumed and the tail rule says the tail is over.
    const auto isOver = [&] { return position >= inputFrames && tail.isOver(); };

    while (!isOver())
    {
        const auto readingStarted = Clock::now();
        const auto fromInput = static_cast<uint32_t> (std::min<uint64_t> (chunkFrames, inputLeft()));
        if (fromInput > 0)
            input.readNext (in.from (0), fromInput);
        if (fromInput < chunkFrames)
            in.silence (fromInput);
        result.readingSeconds += secondsSince (readingStarted);

        const auto cpuStarted = threadCpuSeconds();
        uint32_t kept = 0;
        // Processing can stop mid-chunk once isOver holds; kept is then the count of frames of
        // this chunk to write.
        for (uint32_t offset = 0; offset < chunkFrames && !isOver(); offset += blockSize)
        {
            processBlock (in.from (offset), out.from (offset), position, result);

            // inputPart is how much of this block still comes from the input; the rest is tail, of
            // which keepOfTail decides how many frames to keep. With 100 input frames left in a
            // block at offset 0, kept is 100 plus what keepOfTail returns.
            const auto inputPart = static_cast<uint32_t> (std::min<uint64_t> (blockSize, inputLeft()));
            tail.followInput (out.from (offset), channels, inputPart);
            kept = offset + inputPart;
            if (inputPart < blockSize)
                kept += tail.keepOfTail (out.from (kept), channels, blockSize - inputPart);
            position += blockSize;
        }
        result.pluginCpuSeconds += threadCpuSeconds() - cpuStarted;

        const auto writingStarted = Clock::now();
        output.write (out.from (0), kept);
        result.writingSeconds += secondsSince (writingStarted);

        // The peak covers only frames actually written.
        result.peak = std::max (result.peak, out.peak (kept));
        result.frames += kept;
        progress.update (result.frames, expectedFrames);
        // Called once per chunk, on this thread, between chunks.
        plugin.runMainThreadCallback();
    }
    return result;
}

// The plug-in reads from and writes into the chunks themselves: the block's own buffers are
// left out, and with them two copies of every sample. Transport, events and the steady time
// still come from the block.
void RenderLoop::processBlock (float* const* in, float* const* out, uint64_t position, RenderResult& result)
{
    auto process = block.prepare (blockSize);
    // The chunk's arrays are float* const*, while the CLAP buffer takes mutable pointer arrays, so
    // they are copied into the loop's own arrays.
    std::copy_n (in, channels, inputPointers.begin());
    std::copy_n (out, channels, outputPointers.begin());
    // No 64-bit data, zero latency and a constant mask of 0, so no channel is declared constant.
    clap_audio_buffer_t inputBuffer{inputPointers.data(), nullptr, channels, 0, 0};
    clap_audio_buffer_t outputBuffer{outputPointers.data(), nullptr, channels, 0, 0};
    process.audio_inputs = &inputBuffer;
    process.audio_outputs = &outputBuffer;

    const auto started = Clock::now();
    const auto status = plugin.process (process);
    result.pluginSeconds += secondsSince (started);
    // Cleared after every block so output events do not pile up over the render.
    block.outputEvents().clear();
    // The reported frame is the start of the failing block.
    if (status == CLAP_PROCESS_ERROR)
        throw RenderError ("the plug-in reported an error processing the block at frame " + std::to_string (position));
}
