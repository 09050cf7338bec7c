#include "ProcessorState.h"

#include <algorithm>
#include <cstdint>

namespace clap_adapter
{
    namespace
    {
        constexpr uint64_t readChunkBytes = 64 * 1024;
        // The most a state may take: 1 MiB of XML text, the most the state readers we serve
        // accept (source/state's HardenedXmlReader), in JUCE's binary envelope (the "VC2!" mark,
        // a 32-bit length and a closing 0 byte). A host's stream may go on for gigabytes; what
        // lies beyond this would be refused anyway, so it is never read.
        constexpr uint64_t largestDocumentBytes = (1u << 20) + 9;

        // Streams may move fewer bytes than asked per call.
        bool writeAll (const clap_ostream_t& stream, const juce::MemoryBlock& document)
        {
            if (stream.write == nullptr)
                return false;

            auto* next = static_cast<const char*> (document.getData());
            auto remaining = static_cast<uint64_t> (document.getSize());
            while (remaining > 0)
            {
                const auto written = stream.write (&stream, next, remaining);
                // Zero bytes would be no progress: looping on would never end.
                if (written <= 0 || static_cast<uint64_t> (written) > remaining)
                    return false;

                next += written;
                remaining -= static_cast<uint64_t> (written);
            }
            return true;
        }

        // Reads until the stream reports its end (0); false as soon as there is more than
        // largestDocumentBytes, having read one byte beyond it at most.
        bool readAll (const clap_istream_t& stream, juce::MemoryBlock& document)
        {
            if (stream.read == nullptr)
                return false;

            for (;;)
            {
                const auto used = static_cast<uint64_t> (document.getSize());
                if (used > largestDocumentBytes)
                    return false;

                const auto wanted = std::min (readChunkBytes, largestDocumentBytes + 1 - used);
                document.setSize (static_cast<size_t> (used + wanted));
                const auto got = stream.read (&stream, static_cast<char*> (document.getData()) + used, wanted);
                if (got < 0 || static_cast<uint64_t> (got) > wanted)
                    return false;

                document.setSize (static_cast<size_t> (used + static_cast<uint64_t> (got)));
                if (got == 0)
                    return true;
            }
        }
    } // namespace

    bool ProcessorState::save (const clap_ostream_t& stream) const
    {
        juce::MemoryBlock document;
        processor.getStateInformation (document);
        return writeAll (stream, document);
    }

    bool ProcessorState::read (const clap_istream_t& stream, juce::MemoryBlock& document)
    {
        return readAll (stream, document);
    }
} // namespace clap_adapter
