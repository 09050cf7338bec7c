#pragma once

#include "HostedPlugin.h"
#include "PluginDescriptor.h"

#include <ostream>

// Prints what a plug-in declares to its host: descriptor, audio ports and parameters.
class PluginReport
{
public:
    explicit PluginReport (std::ostream& out);

    void printDescriptor (const claphost::PluginDescriptor& descriptor) const;
    void printAudioPorts (const claphost::HostedPlugin& plugin) const;
    void printParameters (const claphost::HostedPlugin& plugin) const;

private:
    std::ostream& out;
};
