#pragma once

#include <clap/version.h>

#include <string>
#include <vector>

namespace claphost
{
    // A plug-in descriptor copied out of the factory, so it outlives the library's own strings.
    struct PluginDescriptor
    {
        clap_version_t clapVersion{};
        std::string id;
        std::string name;
        std::string vendor;
        std::string url;
        std::string manualUrl;
        std::string supportUrl;
        std::string version;
        std::string description;
        std::vector<std::string> features;
    };
} // namespace claphost
