/*
 * Declares a read-only view of a hosted plug-in's audio ports. The extension pointer is looked up
 * once at construction, and each inputs or outputs call queries the plug-in afresh.
 */
#pragma once

#include "HostedPlugin.h"

#include <clap/ext/audio-ports.h>

#include <string>
#include <vector>

namespace claphost
{
    struct AudioPortInfo
    {
        clap_id id = CLAP_INVALID_ID;
        std::string name;
        uint32_t flags = 0;
        uint32_t channelCount = 0;
        std::string portType; // empty when the plug-in gives none
        // Copied as given; CLAP_INVALID_ID from the plug-in means the port has no in-place
        // partner.
        clap_id inPlacePair = CLAP_INVALID_ID;
    };

    // The plug-in's "clap.audio-ports" extension as plain data.
    class AudioPortList
    {
    public:
        explicit AudioPortList (const HostedPlugin& hosted);

        bool isAvailable() const { return audioPorts != nullptr; }

        std::vector<AudioPortInfo> inputs() const { return ports (true); }
        std::vector<AudioPortInfo> outputs() const { return ports (false); }

    private:
        std::vector<AudioPortInfo> ports (bool isInput) const;

        const clap_plugin_t* plugin;
        const clap_plugin_audio_ports_t* audioPorts;
    };
} // namespace claphost
