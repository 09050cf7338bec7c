#pragma once

#include <clap/plugin.h>

namespace clap_adapter
{
    class ClapPlugin;

    // The C side of a plug-in instance: the function tables the host calls through,
    // each entry passing the call on to the ClapPlugin behind the clap_plugin_t.
    // A further extension (an editor, say) adds its table here.
    namespace callbacks
    {
        clap_plugin_t pluginFor (ClapPlugin& owner);
    } // namespace callbacks
} // namespace clap_adapter
