#pragma once

#include "PresetIdentity.h"

#include <functional>

namespace format_core
{
    // What an adapter gives a processor so that loads the user starts inside the plug-in (its
    // editor's preset menu, a paste) reach the host the way the host's own loads do, rather than
    // as a stream of value changes the host would record as automation.
    class PluginLoadRoute
    {
    public:
        virtual ~PluginLoadRoute() = default;

        // Runs the load and, when it returns true, tells the host which preset came in. Returns
        // what the load returned. [main thread]
        virtual bool loadFromPlugin (const PresetIdentity& preset, const std::function<bool()>& load) = 0;
    };

    // Optional, for a processor that loads settings of its own accord: the adapter hands it its
    // route for as long as the adapter lives, and null before it goes. A processor without one
    // (the standalone program's) loads directly. [main thread]
    class RoutesPluginLoads
    {
    public:
        virtual ~RoutesPluginLoads() = default;
        virtual void setPluginLoadRoute (PluginLoadRoute* route) = 0;
    };
} // namespace format_core
