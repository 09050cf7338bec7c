#pragma once

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// One process call as a host lays it out: the audio buffers (processed in place), the parameter
// points in one queue per parameter, and a process context with the tempo when there is one.
// Everything is made here, before the call, so that a test can watch what the plug-in alone
// does during it.
class HostProcessCall
{
public:
    struct Point
    {
        Steinberg::Vst::ParamID id;
        int32_t offset;
        double value;
    };

    // Frames [first, first + frames) of each channel; one channel is mono.
    HostProcessCall (std::vector<std::vector<float>*> channels, size_t first, size_t frames,
                     const std::vector<Point>& points, std::optional<double> tempo = std::nullopt);

    HostProcessCall (const HostProcessCall&) = delete;
    HostProcessCall& operator= (const HostProcessCall&) = delete;

    Steinberg::Vst::ProcessData& data() { return processData; }

private:
    // The points of one parameter in one call.
    class PointQueue : public Steinberg::Vst::IParamValueQueue
    {
    public:
        explicit PointQueue (Steinberg::Vst::ParamID parameter) : id (parameter) {}
        Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id; }
        Steinberg::int32 PLUGIN_API getPointCount() override;
        Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                                Steinberg::Vst::ParamValue& value) override;
        Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32, Steinberg::Vst::ParamValue,
                                                Steinberg::int32&) override
        {
            return Steinberg::kResultFalse;
        }
        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void**) override
        {
            return Steinberg::kNoInterface;
        }
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }

        Steinberg::Vst::ParamID id;
        std::vector<std::pair<Steinberg::int32, double>> points;
    };

    class PointChanges : public Steinberg::Vst::IParameterChanges
    {
    public:
        Steinberg::int32 PLUGIN_API getParameterCount() override;
        Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override;
        Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID&,
                                                                       Steinberg::int32&) override
        {
            return nullptr;
        }
        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void**) override
        {
            return Steinberg::kNoInterface;
        }
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }

        std::vector<PointQueue> queues;
    };

    PointChanges changes;
    std::vector<float*> channelPointers;
    Steinberg::Vst::AudioBusBuffers input{}, output{};
    Steinberg::Vst::ProcessContext context{};
    Steinberg::Vst::ProcessData processData{};
};
