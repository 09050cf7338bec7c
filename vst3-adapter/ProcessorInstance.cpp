#include "ProcessorInstance.h"

#include "PluginHooks.h"

#include <map>
#include <mutex>

namespace vst3_adapter
{
    namespace
    {
        // VST3 numbers are the id text's hash with the top bit cleared, as JUCE's VST3 wrapper
        // numbered them (hosts that read numbers as signed ignore negative ones); VST3 reserves
        // no number.
        constexpr format_core::ParameterNumberRule vst3Numbers{0x7fffffffu, 0xffffffffu};

        // Live instances by token. Instances are made and dropped on the host's main thread, but
        // a host may ask for a connection from any thread it likes, so the map is locked.
        struct LiveInstances
        {
            std::mutex lock;
            std::map<int64_t, std::weak_ptr<ProcessorInstance>> byToken;
            int64_t lastToken = 0;
        };

        LiveInstances& liveInstances()
        {
            static LiveInstances instances;
            return instances;
        }
    } // namespace

    ProcessorInstance::ProcessorInstance() : audioProcessor (createPluginFilter()), instanceToken (0) {}

    ProcessorInstance::~ProcessorInstance()
    {
        {
            auto& live = liveInstances();
            const std::lock_guard<std::mutex> hold (live.lock);
            live.byToken.erase (instanceToken);
        }
        // The service hands the processor its route back before the processor goes.
        loadService.reset();
        audioProcessor.reset();
    }

    std::shared_ptr<ProcessorInstance> ProcessorInstance::create()
    {
        std::shared_ptr<ProcessorInstance> instance (new ProcessorInstance());
        if (instance->audioProcessor == nullptr || !instance->table.build (*instance->audioProcessor, vst3Numbers))
            return nullptr;
        instance->loadService = std::make_unique<format_core::LoadService> (
            *instance->audioProcessor, instance->marks, static_cast<format_core::HostLoadAnnouncer&> (*instance));

        auto& live = liveInstances();
        const std::lock_guard<std::mutex> hold (live.lock);
        instance->instanceToken = ++live.lastToken;
        live.byToken[instance->instanceToken] = instance;
        return instance;
    }

    std::shared_ptr<ProcessorInstance> ProcessorInstance::find (int64_t token)
    {
        auto& live = liveInstances();
        const std::lock_guard<std::mutex> hold (live.lock);
        const auto found = live.byToken.find (token);
        return found != live.byToken.end() ? found->second.lock() : nullptr;
    }

    void ProcessorInstance::announceLoad (format_core::LoadOrigin origin, const format_core::PresetIdentity& preset)
    {
        if (loadAnnouncer != nullptr)
            loadAnnouncer->announceLoad (origin, preset);
    }
} // namespace vst3_adapter
