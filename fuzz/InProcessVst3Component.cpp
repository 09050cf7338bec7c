#include "InProcessVst3Component.h"

#include <public.sdk/source/common/memorystream.h>
#include <public.sdk/source/vst/hosting/hostclasses.h>

namespace
{
    using namespace Steinberg;

    Vst::IComponent* newComponent (IPluginFactory& factory, FUnknown& hostContext)
    {
        PClassInfo info{};
        if (factory.getClassInfo (0, &info) != kResultOk)
            return nullptr;
        Vst::IComponent* component = nullptr;
        if (factory.createInstance (info.cid, Vst::IComponent::iid, reinterpret_cast<void**> (&component)) !=
                kResultOk ||
            component == nullptr)
            return nullptr;
        if (component->initialize (&hostContext) != kResultOk)
        {
            component->release();
            return nullptr;
        }
        return component;
    }

    Vst::HostApplication& hostContext()
    {
        static auto* const host = new Vst::HostApplication();
        return *host;
    }

    // The factory is had once for the process, as a host keeps its module loaded. One component
    // stays alive beside it: the adapter brings JUCE up with the first instance and down with the
    // last, and doing that for every input would dwarf the work being fuzzed. Neither is ever
    // released; the process ends first.
    IPluginFactory* keptFactory()
    {
        static IPluginFactory* const factory = []() -> IPluginFactory*
        {
            auto* found = GetPluginFactory();
            if (found == nullptr || found->countClasses() != 2)
                return nullptr;
            static auto* const keeper = newComponent (*found, hostContext());
            return keeper != nullptr ? found : nullptr;
        }();
        return factory;
    }
} // namespace

std::unique_ptr<InProcessVst3Component> InProcessVst3Component::create()
{
    auto* factory = keptFactory();
    if (factory == nullptr)
        return nullptr;
    auto* component = newComponent (*factory, hostContext());
    if (component == nullptr)
        return nullptr;
    return std::unique_ptr<InProcessVst3Component> (new InProcessVst3Component (*component));
}

InProcessVst3Component::InProcessVst3Component (Vst::IComponent& madeComponent) : component (madeComponent) {}

InProcessVst3Component::~InProcessVst3Component()
{
    component.terminate();
    component.release();
}

tresult InProcessVst3Component::setState (const uint8_t* data, size_t size)
{
    // A stream over the bytes where they are: the SDK's MemoryStream only reads memory it doesn't
    // own.
    MemoryStream stream (const_cast<uint8_t*> (data), static_cast<TSize> (size));
    return component.setState (&stream);
}

std::optional<std::vector<uint8_t>> InProcessVst3Component::state()
{
    MemoryStream stream;
    if (component.getState (&stream) != kResultOk)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const uint8_t*> (stream.getData());
    return std::vector<uint8_t> (bytes, bytes + stream.getSize());
}
