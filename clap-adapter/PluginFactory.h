#pragma once

#include <clap/plugin-factory.h>

namespace clap_adapter
{
    // The factory of the one plug-in this library holds.
    const clap_plugin_factory_t& pluginFactory();
} // namespace clap_adapter
