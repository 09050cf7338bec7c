/*
 * Copies a host IBStream into a MemoryBlock in fixed 16 KiB chunks, and writes a MemoryBlock back
 * out, going on after partial writes until every byte is taken.
 */
#include "StateStreamBytes.h"

#include <algorithm>

namespace vst3_adapter::StateStreamBytes
{
    std::optional<juce::MemoryBlock> readAll (Steinberg::IBStream* stream)
    {
        if (stream == nullptr)
            return std::nullopt;

        juce::MemoryBlock bytes;
        char chunk[16384];
        for (;;)
        {
            Steinberg::int32 read = 0;
            const auto result = stream->read (chunk, static_cast<Steinberg::int32> (sizeof chunk), &read);
            // A count outside 0 to the chunk's size means a broken stream, and nothing read from
            // it is kept.
            if (read < 0 || read > static_cast<Steinberg::int32> (sizeof chunk))
                return std::nullopt;
            if (read > 0)
            {
                // Checked before appending, so the block never grows past maximumStateBytes (64
                // MiB).
                if (bytes.getSize() + static_cast<size_t> (read) > maximumStateBytes)
                    return std::nullopt;
                bytes.append (chunk, static_cast<size_t> (read));
            }
            // Bytes from a read that reports failure are still kept; a failing result or a
            // zero-byte read ends the loop and returns what came so far.
            if (result != Steinberg::kResultOk || read == 0)
                break;
        }
        return bytes;
    }

    bool writeAll (Steinberg::IBStream* stream, const juce::MemoryBlock& bytes)
    {
        if (stream == nullptr)
            return false;
        size_t done = 0;
        while (done < bytes.getSize())
        {
            // Writes of at most 1 GiB keep the size within int32: a 3 GiB block goes out as three
            // writes.
            const auto size = static_cast<Steinberg::int32> (std::min<size_t> (bytes.getSize() - done, 1u << 30));
            Steinberg::int32 written = 0;
            const auto result =
                stream->write (const_cast<char*> (static_cast<const char*> (bytes.getData())) + done, size, &written);
            // IBStream::write takes a non-const buffer but only reads it.
            if (result != Steinberg::kResultOk || written <= 0 || written > size)
                return false;
            // A partial write moves on by what was taken, and a write of zero bytes has already
            // failed, so the loop cannot spin in place.
            done += static_cast<size_t> (written);
        }
        return true;
    }
} // namespace vst3_adapter::StateStreamBytes
