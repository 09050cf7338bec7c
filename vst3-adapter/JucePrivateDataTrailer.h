#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace vst3_adapter
{
    // The few bytes JUCE's VST3 wrapper kept after the processor's document in every state it
    // saved, for its own Bypass: 8 zero bytes, a small value tree named JUCEPrivateData holding
    // the Bypass flag, the tree's length as a little-endian 64-bit number, and the name
    // JUCEPrivateData itself. Projects saved with that wrapper hold it, and builds of Corvane
    // made with it read states that end in it, so states are still saved with it.
    //
    // A state from a host is hostile: every length here is checked against the bytes there are,
    // and the tree is read by a reader of its own that never reads beyond them.
    class JucePrivateDataTrailer
    {
    public:
        struct Contents
        {
            // The processor's document: the first documentSize bytes.
            size_t documentSize = 0;
            // The Bypass the trailer holds; empty when there is no trailer or it names none.
            std::optional<bool> bypassed;
        };

        // Where the document ends and what the trailer holds. A state without the trailer's
        // closing name is all document. Empty when the bytes end in the closing name but the
        // rest doesn't add up: such a state is broken, not one to guess about.
        static std::optional<Contents> read (const uint8_t* data, size_t size);

        // Appends the trailer for this Bypass to a document.
        static void append (juce::MemoryBlock& document, bool bypassed);
    };
} // namespace vst3_adapter
