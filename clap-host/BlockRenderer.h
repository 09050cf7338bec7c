#pragma once

#include "HostedPlugin.h"
#include "ProcessBlock.h"

#include <optional>
#include <vector>

namespace claphost
{
    using Channels = std::vector<std::vector<float>>;

    // Feeds a whole signal through a processing plug-in in consecutive blocks and collects what
    // comes out. Events queued in the block's input list go with the first block only.
    class BlockRenderer
    {
    public:
        BlockRenderer (HostedPlugin& plugin, ProcessBlock& block);

        // One vector per channel of the block, all of the same length. Nothing when a process call
        // reports an error.
        std::optional<Channels> render (const Channels& input, uint32_t blockSize);

    private:
        HostedPlugin& plugin;
        ProcessBlock& block;
    };
} // namespace claphost
