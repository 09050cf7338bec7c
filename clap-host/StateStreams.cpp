/*
 * Wraps the plug-in's state extension around memory streams. The byte-vector overloads build a
 * stream under the given limits and pass it to the stream overloads. Those overloads report
 * failure when the plug-in offers no state extension, and otherwise return whatever the plug-in's
 * save or load returns.
 */
#include "StateStreams.h"

namespace claphost
{
    StateStreams::StateStreams (const HostedPlugin& hosted)
        : plugin (hosted.clapPlugin()), state (hosted.extension<clap_plugin_state_t> (CLAP_EXT_STATE))
    {
    }

    bool StateStreams::save (MemoryOStream& stream) const
    {
        return state != nullptr && state->save (plugin, stream.clapStream());
    }

    bool StateStreams::load (MemoryIStream& stream) const
    {
        return state != nullptr && state->load (plugin, stream.clapStream());
    }

    std::optional<std::vector<uint8_t>> StateStreams::save (StreamLimits limits) const
    {
        MemoryOStream stream (limits);
        if (!save (stream))
            return std::nullopt;
        // This is reached only when the plug-in reported a successful save.
        return stream.bytes();
    }

    bool StateStreams::load (std::vector<uint8_t> bytes, StreamLimits limits) const
    {
        MemoryIStream stream (std::move (bytes), limits);
        return load (stream);
    }
} // namespace claphost
