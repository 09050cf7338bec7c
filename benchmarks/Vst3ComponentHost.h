#pragma once

#include <HostParameterPoints.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <memory>
#include <string>
#include <vector>

// The audio component of a built VST3 module, loaded as a host loads it (dlopen,
// GetPluginFactory, the first class) and driven through IAudioProcessor alone: what one
// process() call costs through the VST3 entry, beside the CLAP's. Main thread, but for process().
class Vst3ComponentHost
{
public:
    // Null when the module, its factory or its component can't be had; the reason goes to stderr.
    static std::unique_ptr<Vst3ComponentHost> load (const std::string& moduleFile);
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
    Vst3ComponentHost() = default;

    void* module = nullptr;
    Steinberg::IPluginFactory* factory = nullptr;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IAudioProcessor* audio = nullptr;
    bool active = false;
    HostParameterPoints changes;
};
