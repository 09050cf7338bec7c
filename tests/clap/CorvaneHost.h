#pragma once

#include "HostedPlugin.h"
#include "PluginLibrary.h"
#include "PluginParams.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// Where the built plug-in is and how the tests reach it.
namespace CorvaneHost
{
    inline const std::string pluginId = "com.halvorn.corvane";

    const std::string& pluginPath();

    // The plug-in file, loaded and initialised once for the whole test program.
    const claphost::PluginLibrary& library();

    // A new instance; the calling test fails when there is none.
    std::unique_ptr<claphost::HostedPlugin> create();

    // Activates the plug-in and starts processing; false when either step is refused.
    bool start (claphost::HostedPlugin& plugin, double sampleRate, uint32_t maxFrames);

    // channelCount channels of length samples, all at one level.
    std::vector<std::vector<float>> constantSignal (uint32_t channelCount, size_t length, float level);

    struct ParamChange
    {
        clap_id id;
        double value;
    };

    // Sets parameters through params.flush, as a host does while the plug-in is not processing.
    void setParams (claphost::HostedPlugin& plugin, std::initializer_list<ParamChange> changes);

    // The host values of all six parameters, in parameter order.
    std::vector<double> paramValues (const claphost::HostedPlugin& plugin);
} // namespace CorvaneHost
