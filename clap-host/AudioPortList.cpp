/*
 * Copies each port the plug-in declares through its audio-ports extension into an AudioPortInfo,
 * so callers keep no pointers into the plug-in's memory.
 */
#include "AudioPortList.h"

#include <cstring>

namespace claphost
{
    AudioPortList::AudioPortList (const HostedPlugin& hosted)
        : plugin (hosted.clapPlugin()), audioPorts (hosted.extension<clap_plugin_audio_ports_t> (CLAP_EXT_AUDIO_PORTS))
    {
    }

    std::vector<AudioPortInfo> AudioPortList::ports (bool isInput) const
    {
        std::vector<AudioPortInfo> result;
        // Without the extension, both inputs and outputs come back empty.
        if (audioPorts == nullptr)
            return result;

        const auto count = audioPorts->count (plugin, isInput);
        for (uint32_t index = 0; index < count; ++index)
        {
            clap_audio_port_info_t clapInfo{};
            // A port the plug-in refuses to describe is skipped, so a position in the result can
            // differ from the plug-in's own index.
            if (!audioPorts->get (plugin, index, isInput, &clapInfo))
                continue;

            AudioPortInfo port;
            port.id = clapInfo.id;
            // strnlen bounds the copy to the fixed name buffer, even if the plug-in left the
            // buffer unterminated.
            port.name.assign (clapInfo.name, strnlen (clapInfo.name, sizeof (clapInfo.name)));
            port.flags = clapInfo.flags;
            port.channelCount = clapInfo.channel_count;
            port.portType = clapInfo.port_type != nullptr ? clapInfo.port_type : "";
            port.inPlacePair = clapInfo.in_place_pair;
            result.push_back (port);
        }
        return result;
    }
} // namespace claphost
