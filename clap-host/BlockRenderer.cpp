/*
 * Splits the input signal into chunks no larger than the block can hold. Each chunk is copied into
 * the block, processed with one call, and its outputs are copied back at the same offset.
 */
#include "BlockRenderer.h"

#include <algorithm>

namespace claphost
{
    BlockRenderer::BlockRenderer (HostedPlugin& hostedPlugin, ProcessBlock& processBlock)
        : plugin (hostedPlugin), block (processBlock)
    {
    }

    std::optional<Channels> BlockRenderer::render (const Channels& input, uint32_t blockSize)
    {
        const auto channels = block.channelCount();
        // The length comes from the first channel. An empty input gives empty output channels and
        // makes no process call.
        const auto length = input.empty() ? size_t{0} : input.front().size();
        // A blockSize of 0 is raised to 1, and anything past maxFrames is capped. For example,
        // 1000 frames with blockSize 512 and maxFrames 256 run as 256, 256, 256 and 232.
        const auto framesPerBlock = std::min (std::max (blockSize, 1u), block.maxFrames());
        Channels output (channels, std::vector<float> (length));

        for (size_t start = 0; start < length; start += framesPerBlock)
        {
            const auto frames = static_cast<uint32_t> (std::min<size_t> (framesPerBlock, length - start));
            for (uint32_t channel = 0; channel < channels; ++channel)
                std::copy_n (input[channel].begin() + static_cast<std::ptrdiff_t> (start), frames,
                             block.input (channel));

            const auto status = plugin.process (block, frames);
            // Cleared right after every call, so events already delivered are never sent with a
            // later chunk.
            block.inputEvents().clear();
            if (status == CLAP_PROCESS_ERROR)
                return std::nullopt;

            for (uint32_t channel = 0; channel < channels; ++channel)
                std::copy_n (block.output (channel), frames,
                             output[channel].begin() + static_cast<std::ptrdiff_t> (start));
        }
        return output;
    }
} // namespace claphost
