#pragma once

#include <clap/stream.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <StateDocumentCheck.h>

namespace clap_adapter
{
    // Moves the processor's state through the host's streams. Main thread only.
    class ProcessorState
    {
    public:
        explicit ProcessorState (juce::AudioProcessor& processorToStore) : processor (processorToStore) {}

        bool save (const clap_ostream_t& stream) const;

        // True only when the processor took the document: an empty one, or one that a
        // processor with a StateDocumentCheck says it would ignore, is refused before
        // setStateInformation, so the host learns of the failure and every parameter
        // stays as it was.
        bool load (const clap_istream_t& stream) const;

    private:
        bool isAcceptable (const juce::MemoryBlock& document) const;

        juce::AudioProcessor& processor;
    };
} // namespace clap_adapter
