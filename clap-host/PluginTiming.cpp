/*
 * Asks the plug-in for its latency and tail through their extensions, fetching each extension
 * again on every call. An absent extension yields an empty result.
 */
#include "PluginTiming.h"

#include <ClapMissingDeclarations.h>

#include <clap/ext/latency.h>

namespace claphost
{
    PluginTiming::PluginTiming (const HostedPlugin& hostedPlugin) : hosted (hostedPlugin) {}

    std::optional<uint32_t> PluginTiming::latency() const
    {
        const auto extension = hosted.extension<clap_plugin_latency_t> (CLAP_EXT_LATENCY);
        if (extension == nullptr)
            return std::nullopt;
        // The plug-in's answer is returned exactly as reported.
        return extension->get (hosted.clapPlugin());
    }

    std::optional<uint32_t> PluginTiming::tail() const
    {
        const auto extension = hosted.extension<clap_plugin_tail_t> (CLAP_EXT_TAIL);
        if (extension == nullptr)
            return std::nullopt;
        return extension->get (hosted.clapPlugin());
    }
} // namespace claphost
