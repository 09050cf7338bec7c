#pragma once

#include <CheckedStateLoad.h>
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

        // True only when the processor took the document: an empty one is refused before
        // the processor sees it, and a processor with a CheckedStateLoad says itself, so
        // the host learns of the failure and every parameter stays as it was.
        bool load (const clap_istream_t& stream) const;
        // The same for a document already in memory.
        bool load (const juce::MemoryBlock& document) const;

    private:
        juce::AudioProcessor& processor;
    };
} // namespace clap_adapter
