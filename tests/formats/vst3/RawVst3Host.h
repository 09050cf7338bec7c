#pragma once

#include "HostProcessCall.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstunits.h>
#include <public.sdk/source/common/memorystream.h>

#include <cstdint>
#include <memory>
#include <vector>

// The built Corvane.vst3 loaded the way VST3 hosts load it, with nothing of JUCE's hosting in
// between: dlopen, GetPluginFactory, the component and its controller made and connected. What
// JUCE's host hides (setState's answer, parameter flags and list texts, units, offsets) is seen
// here.
class RawVst3Host
{
public:
    // Null, with the test failed, when the module or its classes can't be had.
    static std::unique_ptr<RawVst3Host> load();
    ~RawVst3Host();

    Steinberg::Vst::IComponent& component() { return *componentPart; }
    Steinberg::Vst::IAudioProcessor& processor() { return *audioPart; }
    Steinberg::Vst::IEditController& controller() { return *controllerPart; }
    Steinberg::Vst::IUnitInfo* units();

    Steinberg::tresult setState (const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> state();

    // At 48 kHz, blocks of up to 4096, activated and processing; stereo unless told otherwise.
    void activate (Steinberg::Vst::SpeakerArrangement arrangement = Steinberg::Vst::SpeakerArr::kStereo);
    // One process call laid out beforehand; the plug-in's answer.
    Steinberg::tresult run (HostProcessCall& call);
    // One process call over the stereo buffers, with these points (id, offset, value).
    using Point = HostProcessCall::Point;
    void process (std::vector<float>& left, std::vector<float>& right, size_t first, size_t frames,
                  const std::vector<Point>& points);

private:
    RawVst3Host() = default;

    void* module = nullptr;
    Steinberg::IPluginFactory* factory = nullptr;
    Steinberg::Vst::IComponent* componentPart = nullptr;
    Steinberg::Vst::IAudioProcessor* audioPart = nullptr;
    Steinberg::Vst::IEditController* controllerPart = nullptr;
    Steinberg::Vst::IConnectionPoint* componentConnection = nullptr;
    Steinberg::Vst::IConnectionPoint* controllerConnection = nullptr;
    bool active = false;
};
