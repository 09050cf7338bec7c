#pragma once

#include "ProcessorInstance.h"

#include <public.sdk/source/vst/vstparameters.h>

#include <memory>

namespace vst3_adapter
{
    // The controller's parameters, each answering from the instance the controller holds at the
    // time (its own, or the component's once adopted), so nothing is copied that could go stale.
    // [main thread]
    class ControllerParameter : public Steinberg::Vst::Parameter
    {
    public:
        ControllerParameter (const Steinberg::Vst::ParameterInfo& info, const std::shared_ptr<ProcessorInstance>& held);

        // The current normalised value, 0 … 1.
        virtual double current() const = 0;
        // The host's value (setParamNormalized): already limited to 0 … 1.
        virtual void takeHostValue (double normalised) = 0;

    protected:
        ProcessorInstance& instance() const { return *heldInstance; }

    private:
        const std::shared_ptr<ProcessorInstance>& heldInstance;
    };

    // One of the processor's own parameters, by its index in the instance's table.
    class ProcessorParameter final : public ControllerParameter
    {
    public:
        ProcessorParameter (const Steinberg::Vst::ParameterInfo& info, const std::shared_ptr<ProcessorInstance>& held,
                            uint32_t tableIndex);

        double current() const override;
        void takeHostValue (double normalised) override;
        void toString (Steinberg::Vst::ParamValue normalised, Steinberg::Vst::String128 text) const override;
        bool fromString (const Steinberg::Vst::TChar* text, Steinberg::Vst::ParamValue& normalised) const override;

    private:
        const format_core::ExposedParameter& exposed() const;
        uint32_t index;
    };

    // The instance's Bypass ('byps'), Off or On.
    class BypassParameter final : public ControllerParameter
    {
    public:
        using ControllerParameter::ControllerParameter;

        double current() const override;
        void takeHostValue (double normalised) override;
        void toString (Steinberg::Vst::ParamValue normalised, Steinberg::Vst::String128 text) const override;
        bool fromString (const Steinberg::Vst::TChar* text, Steinberg::Vst::ParamValue& normalised) const override;
    };

    // The processor's current program ('prst'): selecting one loads it through the load service.
    class ProgramParameter final : public ControllerParameter
    {
    public:
        using ControllerParameter::ControllerParameter;

        double current() const override;
        void takeHostValue (double normalised) override;
        void toString (Steinberg::Vst::ParamValue normalised, Steinberg::Vst::String128 text) const override;
        bool fromString (const Steinberg::Vst::TChar* text, Steinberg::Vst::ParamValue& normalised) const override;

    private:
        int programFor (double normalised) const;
    };
} // namespace vst3_adapter
