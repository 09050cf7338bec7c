#pragma once

#include "InputEventList.h"
#include "OutputEventList.h"

#include <clap/process.h>

#include <vector>

namespace claphost
{
    enum class BufferMode
    {
        separate, // the output has buffers of its own
        inPlace   // the output is written over the input's buffers
    };

    // Everything one process() call needs: one input and one output port of the same channel count,
    // the input events, a list that records the output events, and an optional transport.
    class ProcessBlock
    {
    public:
        ProcessBlock (uint32_t channelCount, uint32_t maxFrames, BufferMode mode = BufferMode::separate);

        ProcessBlock (const ProcessBlock&) = delete;
        ProcessBlock& operator= (const ProcessBlock&) = delete;

        uint32_t channelCount() const { return channels; }
        uint32_t maxFrames() const { return capacity; }

        float* input (uint32_t channel) { return inputPointers[channel]; }
        const float* output (uint32_t channel) const { return outputPointers[channel]; }

        InputEventList& inputEvents() { return inEvents; }
        OutputEventList& outputEvents() { return outEvents; }

        // The transport reports this tempo with CLAP_TRANSPORT_HAS_TEMPO.
        void setTempo (double bpm);
        // The transport is present but carries no tempo.
        void setTransportWithoutTempo();
        void removeTransport() { hasTransport = false; }

        // The clap_process_t for the next frames (at most maxFrames) samples; the steady time
        // advances by frames with every call.
        const clap_process_t& prepare (uint32_t frames);

    private:
        static std::vector<float*> pointersTo (std::vector<std::vector<float>>& storage);

        uint32_t channels;
        uint32_t capacity;
        std::vector<std::vector<float>> inputStorage;
        std::vector<std::vector<float>> outputStorage;
        std::vector<float*> inputPointers;
        std::vector<float*> outputPointers;
        clap_audio_buffer_t inputBuffer{};
        clap_audio_buffer_t outputBuffer{};
        InputEventList inEvents;
        OutputEventList outEvents;
        clap_event_transport_t transport{};
        bool hasTransport = false;
        int64_t steadyTime = 0;
        clap_process_t process{};
    };
} // namespace claphost
