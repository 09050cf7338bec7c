/*
 * Writes channels of floats to a binary file and reads them back. The header is two uint32 values,
 * the channel count then the frame count, and each channel's raw samples follow in turn. write
 * refuses channels of unequal length, because the header holds one frame count for all of them.
 * read rejects a file that is short, whose counts exceed the limits below, or that has bytes left
 * over.
 */
#include "SampleFile.h"

#include <cstdint>
#include <fstream>

namespace SampleFile
{
    namespace
    {
        // More than any scenario holds: a damaged count must not become an allocation of gigabytes.
        constexpr uint32_t mostChannels = 16;
        constexpr uint32_t mostFrames = 1u << 24;

        template <typename Value> bool writeRaw (std::ofstream& out, const Value* values, size_t count)
        {
            out.write (reinterpret_cast<const char*> (values), static_cast<std::streamsize> (count * sizeof (Value)));
            return out.good();
        }

        template <typename Value> bool readRaw (std::ifstream& in, Value* values, size_t count)
        {
            in.read (reinterpret_cast<char*> (values), static_cast<std::streamsize> (count * sizeof (Value)));
            // A short file fails here because gcount reports the bytes actually read, while read
            // itself only sets stream flags.
            return in.gcount() == static_cast<std::streamsize> (count * sizeof (Value));
        }
    } // namespace

    bool write (const std::string& path, const claphost::Channels& channels)
    {
        std::ofstream out (path, std::ios::binary | std::ios::trunc);
        const uint32_t shape[2] = {static_cast<uint32_t> (channels.size()),
                                   static_cast<uint32_t> (channels.empty() ? 0 : channels.front().size())};
        if (!writeRaw (out, shape, 2))
            return false;
        for (const auto& channel : channels)
            if (channel.size() != shape[1] || !writeRaw (out, channel.data(), channel.size()))
                return false;
        out.close();
        // close flushes the buffered samples, so a failure during that last write still makes
        // write return false.
        return !out.fail();
    }

    std::optional<claphost::Channels> read (const std::string& path)
    {
        std::ifstream in (path, std::ios::binary);
        uint32_t shape[2] = {};
        if (!readRaw (in, shape, 2) || shape[0] > mostChannels || shape[1] > mostFrames)
            return std::nullopt;
        claphost::Channels channels (shape[0], std::vector<float> (shape[1]));
        for (auto& channel : channels)
            if (!readRaw (in, channel.data(), channel.size()))
                return std::nullopt;
        // Trailing bytes mean the file is not of this form, so it is refused rather than read in
        // part.
        if (in.peek() != std::ifstream::traits_type::eof())
            return std::nullopt;
        return channels;
    }
} // namespace SampleFile
