#pragma once

#include "HostedPlugin.h"
#include "MemoryIStream.h"
#include "MemoryOStream.h"

#include <clap/ext/state.h>

#include <optional>
#include <vector>

namespace claphost
{
    // The plug-in's "clap.state" extension over memory streams.
    class StateStreams
    {
    public:
        explicit StateStreams (const HostedPlugin& hosted);

        bool isAvailable() const { return state != nullptr; }

        bool save (MemoryOStream& stream) const;
        bool load (MemoryIStream& stream) const;

        // The saved bytes, or nothing when the plug-in reports a failed save.
        std::optional<std::vector<uint8_t>> save (StreamLimits limits = {}) const;
        bool load (std::vector<uint8_t> bytes, StreamLimits limits = {}) const;

    private:
        const clap_plugin_t* plugin;
        const clap_plugin_state_t* state;
    };
} // namespace claphost
