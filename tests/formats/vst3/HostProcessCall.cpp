#include "HostProcessCall.h"

#include <algorithm>

using namespace Steinberg;

int32 PLUGIN_API HostProcessCall::PointQueue::getPointCount() { return static_cast<int32> (points.size()); }

tresult PLUGIN_API HostProcessCall::PointQueue::getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value)
{
    if (index < 0 || index >= getPointCount())
        return kResultFalse;
    sampleOffset = points[static_cast<size_t> (index)].first;
    value = points[static_cast<size_t> (index)].second;
    return kResultOk;
}

int32 PLUGIN_API HostProcessCall::PointChanges::getParameterCount() { return static_cast<int32> (queues.size()); }

Vst::IParamValueQueue* PLUGIN_API HostProcessCall::PointChanges::getParameterData (int32 index)
{
    return index >= 0 && index < getParameterCount() ? &queues[static_cast<size_t> (index)] : nullptr;
}

HostProcessCall::HostProcessCall (std::vector<std::vector<float>*> channels, size_t first, size_t frames,
                                  const std::vector<Point>& points, std::optional<double> tempo)
{
    for (const auto& point : points)
    {
        auto queue = std::find_if (changes.queues.begin(), changes.queues.end(),
                                   [&] (const PointQueue& q) { return q.id == point.id; });
        if (queue == changes.queues.end())
            queue = changes.queues.insert (changes.queues.end(), PointQueue (point.id));
        queue->points.emplace_back (point.offset, point.value);
    }
    for (auto* channel : channels)
        channelPointers.push_back (channel->data() + first);

    input.numChannels = output.numChannels = static_cast<int32> (channelPointers.size());
    input.channelBuffers32 = output.channelBuffers32 = channelPointers.data();
    processData.processMode = Vst::kRealtime;
    processData.symbolicSampleSize = Vst::kSample32;
    processData.numSamples = static_cast<int32> (frames);
    processData.numInputs = processData.numOutputs = 1;
    processData.inputs = &input;
    processData.outputs = &output;
    processData.inputParameterChanges = &changes;
    if (tempo.has_value())
    {
        context.state = Vst::ProcessContext::kPlaying | Vst::ProcessContext::kTempoValid;
        context.sampleRate = 48000.0;
        context.tempo = *tempo;
        context.projectTimeSamples = static_cast<int64> (first);
        processData.processContext = &context;
    }
}
