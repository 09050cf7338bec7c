#pragma once

#include <pluginterfaces/base/funknown.h>

namespace vst3_adapter
{
    // What hosts store and show of the plug-in: written by vst3_adapter_add_plugin() from the
    // values given to it in CMake. The class ids are permanent: projects name them.
    struct PluginIdentity
    {
        const char* name;
        const char* vendor;
        const char* url;
        const char* email;
        const char* version;
        // Joined with '|', as hosts read them: "Fx|Filter|Delay".
        const char* categories;
        Steinberg::FUID componentClass;
        Steinberg::FUID controllerClass;
    };

    const PluginIdentity& pluginIdentity();
} // namespace vst3_adapter
