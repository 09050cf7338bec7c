#pragma once

#include <clap/stream.h>
#include <juce_audio_processors/juce_audio_processors.h>

namespace clap_adapter
{
    // Moves the processor's state through the host's streams. Main thread only.
    class ProcessorState
    {
    public:
        explicit ProcessorState (juce::AudioProcessor& processorToStore) : processor (processorToStore) {}

        bool save (const clap_ostream_t& stream) const;

        // The document in the host's stream, read to its end; false when the stream fails.
        // What the document holds is for format_core::LoadService to judge.
        static bool read (const clap_istream_t& stream, juce::MemoryBlock& document);

    private:
        juce::AudioProcessor& processor;
    };
} // namespace clap_adapter
