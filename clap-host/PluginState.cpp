/*
 * Saves and loads the plug-in's state through its state extension. It works either on caller-owned
 * memory streams or on byte vectors, which it wraps in temporary streams with the given limits.
 */
#include "PluginState.h"

namespace claphost
{
    PluginState::PluginState (const HostedPlugin& hosted)
        : plugin (hosted.clapPlugin()), state (hosted.extension<clap_plugin_state_t> (CLAP_EXT_STATE))
    {
    }

    bool PluginState::save (MemoryOStream& stream) const
    {
        return state != nullptr && state->save (plugin, stream.clapStream());
    }

    bool PluginState::load (MemoryIStream& stream) const
    {
        return state != nullptr && state->load (plugin, stream.clapStream());
    }

    std::optional<std::vector<uint8_t>> PluginState::save (StreamLimits limits) const
    {
        MemoryOStream stream (limits);
        if (!save (stream))
            return std::nullopt;
        // A failed save discards any bytes already written; only a successful save returns data.
        return stream.bytes();
    }

    bool PluginState::load (std::vector<uint8_t> bytes, StreamLimits limits) const
    {
        MemoryIStream stream (std::move (bytes), limits);
        return load (stream);
    }
} // namespace claphost
