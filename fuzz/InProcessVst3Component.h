#pragma once

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The VST3 adapter's entry point, with Corvane linked into the fuzz target (IN_PROCESS in
// vst3_adapter_add_plugin): a fuzzer can't load Corvane.vst3, which is built without the
// sanitizers' and the fuzzer's instrumentation.
extern "C" Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory();

// Corvane's VST3 audio component reached as a host reaches it in a loaded module: the factory's
// first class, made and initialised with a host context, its state set and got through memory
// streams.
class InProcessVst3Component
{
public:
    // A new, initialised component; null when refused.
    static std::unique_ptr<InProcessVst3Component> create();

    ~InProcessVst3Component();

    InProcessVst3Component (const InProcessVst3Component&) = delete;
    InProcessVst3Component& operator= (const InProcessVst3Component&) = delete;

    Steinberg::tresult setState (const uint8_t* data, size_t size);
    // What getState writes; empty when it fails.
    std::optional<std::vector<uint8_t>> state();

private:
    explicit InProcessVst3Component (Steinberg::Vst::IComponent& madeComponent);

    Steinberg::Vst::IComponent& component;
};
