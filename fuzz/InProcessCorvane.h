#pragma once

#include "RecordingHost.h"

#include <clap/entry.h>
#include <clap/plugin.h>

#include <memory>

// The adapter and Corvane linked into the fuzz target, reached as a host reaches a loaded
// plug-in file: through clap_entry and its factory. A fuzzer can't load the .clap module,
// which is built without the sanitizers' and the fuzzer's instrumentation.
extern "C" const clap_plugin_entry_t clap_entry;

class InProcessCorvane
{
public:
    // A new, initialised instance with a host of its own; null when refused.
    static std::unique_ptr<InProcessCorvane> create (claphost::MainThreadSupport support = {false, false});

    ~InProcessCorvane();

    InProcessCorvane (const InProcessCorvane&) = delete;
    InProcessCorvane& operator= (const InProcessCorvane&) = delete;

    const clap_plugin_t* clapPlugin() const { return plugin; }
    claphost::RecordingHost& host() { return *recordingHost; }

    template <typename Extension> const Extension* extension (const char* extensionId) const
    {
        return static_cast<const Extension*> (plugin->get_extension (plugin, extensionId));
    }

private:
    InProcessCorvane (std::unique_ptr<claphost::RecordingHost> host, const clap_plugin_t* instance);

    std::unique_ptr<claphost::RecordingHost> recordingHost;
    const clap_plugin_t* plugin;
};
