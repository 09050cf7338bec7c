#include "InProcessCorvane.h"

#include <clap/plugin-factory.h>

namespace
{
    const clap_plugin_t* newInstance (const clap_plugin_factory_t& factory, const claphost::RecordingHost& host)
    {
        const auto* descriptor = factory.get_plugin_descriptor (&factory, 0);
        if (descriptor == nullptr)
            return nullptr;
        const auto* instance = factory.create_plugin (&factory, host.clapHost(), descriptor->id);
        if (instance != nullptr && !instance->init (instance))
        {
            instance->destroy (instance);
            return nullptr;
        }
        return instance;
    }

    // The entry is initialised once for the process, as a host does around its use of a file.
    // One instance stays alive beside it: the adapter brings JUCE up with the first instance and
    // down with the last, and doing that for every input would dwarf the work being fuzzed.
    // Neither is ever released; the process ends first.
    const clap_plugin_factory_t* initialisedFactory()
    {
        static const clap_plugin_factory_t* const factory = []() -> const clap_plugin_factory_t*
        {
            if (!clap_entry.init (""))
                return nullptr;
            const auto* found =
                static_cast<const clap_plugin_factory_t*> (clap_entry.get_factory (CLAP_PLUGIN_FACTORY_ID));
            if (found == nullptr || found->get_plugin_count (found) != 1)
                return nullptr;

            static const auto* keeperHost = new claphost::RecordingHost (claphost::MainThreadSupport{false, false});
            static const auto* keeper = newInstance (*found, *keeperHost);
            return keeper != nullptr ? found : nullptr;
        }();
        return factory;
    }
} // namespace

std::unique_ptr<InProcessCorvane> InProcessCorvane::create (claphost::MainThreadSupport support)
{
    const auto* factory = initialisedFactory();
    if (factory == nullptr)
        return nullptr;

    auto host = std::make_unique<claphost::RecordingHost> (support);
    const auto* instance = newInstance (*factory, *host);
    if (instance == nullptr)
        return nullptr;
    return std::unique_ptr<InProcessCorvane> (new InProcessCorvane (std::move (host), instance));
}

InProcessCorvane::InProcessCorvane (std::unique_ptr<claphost::RecordingHost> host, const clap_plugin_t* instance)
    : recordingHost (std::move (host)), plugin (instance)
{
}

// A host may destroy an active or processing instance; the adapter winds it down itself.
InProcessCorvane::~InProcessCorvane() { plugin->destroy (plugin); }
