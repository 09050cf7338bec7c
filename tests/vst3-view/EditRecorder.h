#pragma once

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <vector>

// The host's component handler: records the parameter edits the controller reports (the
// editor's controls turned by the user). Lives on the stack beside the controller; the reference
// count is not used.
class EditRecorder final : public Steinberg::Vst::IComponentHandler
{
public:
    // The parameters performEdit reported, in order.
    const std::vector<Steinberg::Vst::ParamID>& edits() const { return performed; }

    Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue) override;
    Steinberg::tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32) override { return Steinberg::kResultOk; }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID wanted, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    std::vector<Steinberg::Vst::ParamID> performed;
};
