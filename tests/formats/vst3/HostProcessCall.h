#pragma once

#include "HostParameterPoints.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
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
    HostParameterPoints changes;
    std::vector<float*> channelPointers;
    Steinberg::Vst::AudioBusBuffers input{}, output{};
    Steinberg::Vst::ProcessContext context{};
    Steinberg::Vst::ProcessData processData{};
};
