#pragma once

#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <utility>
#include <vector>

// The parameter points of a process call as a host hands them over: one queue per parameter, in
// the order the parameters first got a point. Cleared between calls, the queues keep their room,
// so that a host reusing one set of points allocates nothing while a plug-in is watched.
class HostParameterPoints : public Steinberg::Vst::IParameterChanges
{
public:
    HostParameterPoints() = default;
    HostParameterPoints (const HostParameterPoints&) = delete;
    HostParameterPoints& operator= (const HostParameterPoints&) = delete;

    void clear();
    // A value for the parameter from the sample offset on.
    void add (Steinberg::Vst::ParamID id, Steinberg::int32 offset, Steinberg::Vst::ParamValue value);

    Steinberg::int32 PLUGIN_API getParameterCount() override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID&,
                                                                   Steinberg::int32&) override;
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void**) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    class PointQueue : public Steinberg::Vst::IParamValueQueue
    {
    public:
        explicit PointQueue (Steinberg::Vst::ParamID parameter) : id (parameter) {}
        Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id; }
        Steinberg::int32 PLUGIN_API getPointCount() override;
        Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                                Steinberg::Vst::ParamValue& value) override;
        Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32, Steinberg::Vst::ParamValue,
                                                Steinberg::int32&) override;
        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void**) override;
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }

        Steinberg::Vst::ParamID id;
        std::vector<std::pair<Steinberg::int32, Steinberg::Vst::ParamValue>> points;
    };

    std::vector<PointQueue> queues;
    // Queues of no points are left out, so that they keep their room.
    std::vector<PointQueue*> inUse;
};
