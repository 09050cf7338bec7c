#pragma once

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The audio component of a built VST3 bundle, loaded as a host loads it (dlopen,
// GetPluginFactory, the first class) and driven through IAudioProcessor alone: what one
// process() call costs through the VST3 entry, beside the CLAP's. Main thread, but for process().
class Vst3ComponentHost
{
public:
    // Null when the module, its factory or its component can't be had; the reason goes to stderr.
    static std::unique_ptr<Vst3ComponentHost> load (const std::string& bundle);
    ~Vst3ComponentHost();

    Vst3ComponentHost (const Vst3ComponentHost&) = delete;
    Vst3ComponentHost& operator= (const Vst3ComponentHost&) = delete;

    // Stereo in and out, activated and processing.
    bool activate (double sampleRate, int maxFrames);

    // Points given to the next process() call: a value for a parameter from a sample offset on.
    void clearPoints();
    void addPoint (Steinberg::Vst::ParamID id, int offset, double normalisedValue);

    // One call over separate stereo input and output channels; kResultOk when it was processed.
    Steinberg::tresult process (float* const* inputs, float* const* outputs, int frames);

private:
    // The points of one parameter in one call; keeps its room between calls.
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

    class PointChanges : public Steinberg::Vst::IParameterChanges
    {
    public:
        Steinberg::int32 PLUGIN_API getParameterCount() override;
        Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override;
        Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID&,
                                                                       Steinberg::int32&) override;
        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void**) override;
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }

        // Queues of no points are left out of the count, so that they keep their room.
        std::vector<PointQueue> queues;
        std::vector<PointQueue*> inUse;
    };

    Vst3ComponentHost() = default;

    void* module = nullptr;
    Steinberg::IPluginFactory* factory = nullptr;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IAudioProcessor* audio = nullptr;
    bool active = false;
    PointChanges changes;
};
