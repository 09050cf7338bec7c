/*
 * Builds the buffers, port descriptions and transport that one clap_process_t points into, and
 * hands that struct out block after block. The constructor allocates a float vector per channel,
 * then pointer arrays into those vectors, and points each clap_audio_buffer_t at a pointer array.
 * In place, the output pointer array is a copy of the input's, so the plug-in's output lands in
 * the input storage. prepare rebuilds the struct on every call and advances the steady time.
 */
#include "ProcessBlock.h"

#include <algorithm>

namespace claphost
{
    ProcessBlock::ProcessBlock (uint32_t channelCount, uint32_t maxFrames, BufferMode mode)
        : channels (channelCount), capacity (maxFrames), inputStorage (channelCount, std::vector<float> (maxFrames)),
          outputStorage (mode == BufferMode::separate ? channelCount : 0, std::vector<float> (maxFrames)),
          inputPointers (pointersTo (inputStorage)),
          outputPointers (mode == BufferMode::separate ? pointersTo (outputStorage) : inputPointers)
    {
        inputBuffer.data32 = inputPointers.data();
        inputBuffer.channel_count = channels;
        outputBuffer.data32 = outputPointers.data();
        outputBuffer.channel_count = channels;

        // Header: the transport struct's size, time 0, core event space, no flags.
        transport.header = {sizeof (clap_event_transport_t), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0};
        transport.tsig_num = 4;
        transport.tsig_denom = 4;
    }

    void ProcessBlock::setTempo (double bpm)
    {
        transport.flags = CLAP_TRANSPORT_HAS_TEMPO;
        transport.tempo = bpm;
        hasTransport = true;
    }

    void ProcessBlock::setTransportWithoutTempo()
    {
        transport.flags = 0;
        transport.tempo = 0.0;
        hasTransport = true;
    }

    const clap_process_t& ProcessBlock::prepare (uint32_t frames)
    {
        process.steady_time = steadyTime;
        // Frames are clamped; with capacity 512, prepare (600) reports 512 frames.
        process.frames_count = std::min (frames, capacity);
        process.transport = hasTransport ? &transport : nullptr;
        process.audio_inputs = &inputBuffer;
        process.audio_outputs = &outputBuffer;
        process.audio_inputs_count = 1;
        process.audio_outputs_count = 1;
        process.in_events = inEvents.clapEvents();
        process.out_events = outEvents.clapEvents();

        // Advances after filling, so the first block reports steady time 0, and the next 512.
        steadyTime += process.frames_count;
        return process;
    }

    std::vector<float*> ProcessBlock::pointersTo (std::vector<std::vector<float>>& storage)
    {
        std::vector<float*> pointers;
        for (auto& channel : storage)
            pointers.push_back (channel.data());
        return pointers;
    }
} // namespace claphost
