#include "ProcessorState.h"

#include <limits>

namespace clap_adapter
{
    namespace
    {
        constexpr uint64_t readChunkBytes = 64 * 1024;
        // setStateInformation takes the size as an int.
        constexpr uint64_t largestDocumentBytes = std::numeric_limits<int>::max();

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

        // Reads until the stream reports its end (0).
        bool readAll (const clap_istream_t& stream, juce::MemoryBlock& document)
        {
            if (stream.read == nullptr)
                return false;

            for (;;)
            {
                const auto used = static_cast<uint64_t> (document.getSize());
                if (used + readChunkBytes > largestDocumentBytes)
                    return false;

                document.setSize (static_cast<size_t> (used + readChunkBytes));
                const auto got = stream.read (&stream, static_cast<char*> (document.getData()) + used, readChunkBytes);
                if (got < 0 || static_cast<uint64_t> (got) > readChunkBytes)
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
