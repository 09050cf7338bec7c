#pragma once

#include <pluginterfaces/base/ipluginbase.h>

#include <atomic>

namespace vst3_adapter
{
    // The module's factory: its vendor, the two classes (the audio component and its controller)
    // as JUCE's VST3 wrapper described them, and their creation. One per loaded module; hosts
    // count their references to it. Any thread.
    class Vst3Factory : public Steinberg::IPluginFactory3
    {
    public:
        // The module's factory, with one more reference for the caller.
        static Vst3Factory* acquire();

        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID interfaceId, void** obj) override;
        Steinberg::uint32 PLUGIN_API addRef() override;
        Steinberg::uint32 PLUGIN_API release() override;

        Steinberg::tresult PLUGIN_API getFactoryInfo (Steinberg::PFactoryInfo* info) override;
        Steinberg::int32 PLUGIN_API countClasses() override;
        Steinberg::tresult PLUGIN_API getClassInfo (Steinberg::int32 index, Steinberg::PClassInfo* info) override;
        Steinberg::tresult PLUGIN_API createInstance (Steinberg::FIDString cid, Steinberg::FIDString interfaceId,
                                                      void** obj) override;
        Steinberg::tresult PLUGIN_API getClassInfo2 (Steinberg::int32 index, Steinberg::PClassInfo2* info) override;
        Steinberg::tresult PLUGIN_API getClassInfoUnicode (Steinberg::int32 index,
                                                           Steinberg::PClassInfoW* info) override;
        Steinberg::tresult PLUGIN_API setHostContext (Steinberg::FUnknown* context) override;

    private:
        Vst3Factory() = default;
        std::atomic<Steinberg::uint32> references{0};
    };
} // namespace vst3_adapter
