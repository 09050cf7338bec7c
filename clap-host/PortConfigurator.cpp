/*
 * Converts PortRequest lists into CLAP configuration requests and passes them to the
 * configurable-audio-ports extension. The extension is looked up under whichever id the caller
 * chose, and the requests are either tested or applied.
 */
#include "PortConfigurator.h"

namespace claphost
{
    namespace
    {
        std::vector<clap_audio_port_configuration_request_t> toClap (const std::vector<PortRequest>& requests)
        {
            std::vector<clap_audio_port_configuration_request_t> result;
            for (const auto& request : requests)
                result.push_back ({request.isInput, request.portIndex, request.channelCount,
                                   request.portType.empty() ? nullptr : request.portType.c_str(), nullptr});
            return result;
        }
    } // namespace

    PortConfigurator::PortConfigurator (const HostedPlugin& hosted, const char* extensionId)
        : plugin (hosted.clapPlugin()),
          extension (hosted.extension<clap_plugin_configurable_audio_ports_t> (extensionId))
    {
    }

    bool PortConfigurator::canApply (const std::vector<PortRequest>& requests) const
    {
        const auto clapRequests = toClap (requests);
        // An empty request list passes a count of 0, possibly with null data.
        return extension != nullptr && extension->can_apply_configuration (plugin, clapRequests.data(),
                                                                           static_cast<uint32_t> (clapRequests.size()));
    }

    bool PortConfigurator::apply (const std::vector<PortRequest>& requests) const
    {
        const auto clapRequests = toClap (requests);
        return extension != nullptr && extension->apply_configuration (plugin, clapRequests.data(),
                                                                       static_cast<uint32_t> (clapRequests.size()));
    }
} // namespace claphost
