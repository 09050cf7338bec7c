#pragma once

#include "HostedPlugin.h"
#include "PluginLibrary.h"

#include <memory>

// The built Corvane.clap, loaded and initialised once for the whole test program and
// deinitialised before main() returns, as a host does before it quits.
namespace LoadedPlugin
{
    const claphost::PluginLibrary& library();

    // A new instance, hosted as the renderer hosts it: headless, with neither timers nor file
    // descriptors. The calling test fails when there is none.
    std::unique_ptr<claphost::HostedPlugin> newInstance();
} // namespace LoadedPlugin
