#pragma once

#include "EditorEditForwarder.h"
#include "ProcessorInstance.h"

#include <HostLoadAnnouncer.h>
#include <public.sdk/source/vst/vsteditcontroller.h>

#include <memory>

namespace vst3_adapter
{
    // The controller half of the plug-in: the parameters as hosts see them (the processor's,
    // then Bypass and Program, numbered as JUCE's VST3 wrapper numbered them), the factory bank
    // as the root unit's program list, the editor's view, and loads announced to the host.
    //
    // It answers from an instance of its own until the host connects it to the component, and
    // from the component's instance after (see ProcessorInstance). All calls on the host's main
    // thread.
    class Vst3Controller : public Steinberg::Vst::EditControllerEx1, private format_core::HostLoadAnnouncer
    {
    public:
        Vst3Controller();

        static Steinberg::FUnknown* create();

        // IPluginBase
        Steinberg::tresult PLUGIN_API initialize (Steinberg::FUnknown* context) override;
        Steinberg::tresult PLUGIN_API terminate() override;

        // IConnectionPoint: the component names the instance to adopt.
        Steinberg::tresult PLUGIN_API notify (Steinberg::Vst::IMessage* message) override;
        Steinberg::tresult PLUGIN_API disconnect (Steinberg::Vst::IConnectionPoint* other) override;

        // IEditController
        Steinberg::tresult PLUGIN_API setComponentState (Steinberg::IBStream* state) override;
        Steinberg::Vst::ParamValue PLUGIN_API getParamNormalized (Steinberg::Vst::ParamID tag) override;
        Steinberg::tresult PLUGIN_API setParamNormalized (Steinberg::Vst::ParamID tag,
                                                          Steinberg::Vst::ParamValue value) override;
        Steinberg::tresult PLUGIN_API getParamStringByValue (Steinberg::Vst::ParamID tag,
                                                             Steinberg::Vst::ParamValue valueNormalized,
                                                             Steinberg::Vst::String128 string) override;
        Steinberg::tresult PLUGIN_API getParamValueByString (Steinberg::Vst::ParamID tag, Steinberg::Vst::TChar* string,
                                                             Steinberg::Vst::ParamValue& valueNormalized) override;
        Steinberg::IPlugView* PLUGIN_API createView (Steinberg::FIDString name) override;

    private:
        void announceLoad (format_core::LoadOrigin origin, const format_core::PresetIdentity& preset) override;
        void hold (std::shared_ptr<ProcessorInstance> instance);
        void addParameters();
        void addProgramList();

        std::shared_ptr<ProcessorInstance> instance;
        // Whether the instance is the component's: its state is then loaded already.
        bool adopted = false;
        EditorEditForwarder editForwarder{*this};
    };
} // namespace vst3_adapter
