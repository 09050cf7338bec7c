#pragma once

#include "HostedPlugin.h"
#include <ClapMissingDeclarations.h>

#include <string>
#include <vector>

namespace claphost
{
    // One port's wanted layout. An empty portType is passed on as no type at all.
    struct PortRequest
    {
        bool isInput = true;
        uint32_t portIndex = 0;
        uint32_t channelCount = 0;
        std::string portType;
    };

    // The plug-in's configurable-audio-ports extension: asks for a set of port layouts at once.
    class PortConfigurator
    {
    public:
        // extensionId picks the final or the draft name of the extension:
        // CLAP_EXT_CONFIGURABLE_AUDIO_PORTS or CLAP_EXT_CONFIGURABLE_AUDIO_PORTS_COMPAT.
        PortConfigurator (const HostedPlugin& hosted, const char* extensionId);

        bool isAvailable() const { return extension != nullptr; }

        bool canApply (const std::vector<PortRequest>& requests) const;
        bool apply (const std::vector<PortRequest>& requests) const;

    private:
        const clap_plugin_t* plugin;
        const clap_plugin_configurable_audio_ports_t* extension;
    };
} // namespace claphost
