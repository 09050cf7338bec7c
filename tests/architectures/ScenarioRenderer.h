#pragma once

#include "RenderScenario.h"

#include "BlockRenderer.h"
#include "PluginLibrary.h"

#include <optional>
#include <string>

// Plays a scenario through a fresh instance of a loaded CLAP plug-in, as a host does: settings
// flushed before activation, then the signal in calls of the scenario's size with its events.
class ScenarioRenderer
{
public:
    ScenarioRenderer (const claphost::PluginLibrary& library, std::string pluginId);

    // The scenario's signal, made here: what the other processor's render is checked on.
    static claphost::Channels signalOf (const RenderScenario& scenario);

    // Nothing when the plug-in refuses an instance, its activation or a process call.
    std::optional<claphost::Channels> render (const RenderScenario& scenario, const claphost::Channels& input) const;

private:
    const claphost::PluginLibrary& library;
    std::string pluginId;
};
