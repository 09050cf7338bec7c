/*
 * Lays out one process call over sample buffers the caller owns. The points go into the
 * HostParameterPoints, and one array of channel pointers serves as both input and output, so the
 * plug-in processes in place.
 */
#include "HostProcessCall.h"

using namespace Steinberg;

HostProcessCall::HostProcessCall (std::vector<std::vector<float>*> channels, size_t first, size_t frames,
                                  const std::vector<Point>& points, std::optional<double> tempo)
{
    for (const auto& point : points)
        changes.add (point.id, point.offset, point.value);
    // Each pointer starts first frames in, so every channel must hold at least first + frames
    // samples and must not be resized while the call lives.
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
