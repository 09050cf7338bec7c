#pragma once

#include "HostedPlugin.h"

#include <optional>

namespace claphost
{
    // The plug-in's latency and tail in samples ("clap.latency", "clap.tail"); empty when the
    // plug-in lacks the extension.
    class PluginTiming
    {
    public:
        explicit PluginTiming (const HostedPlugin& hosted);

        std::optional<uint32_t> latency() const;
        std::optional<uint32_t> tail() const;

    private:
        const HostedPlugin& hosted;
    };
} // namespace claphost
