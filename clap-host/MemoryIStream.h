/*
 * Declares an input stream that owns its bytes and hands them out through a static callback. Its
 * clap_istream_t points back at this object, so copying is disabled.
 */
#pragma once

#include "StreamLimits.h"

#include <clap/stream.h>

#include <vector>

namespace claphost
{
    // A clap_istream_t that hands the plug-in a fixed block of bytes.
    class MemoryIStream
    {
    public:
        explicit MemoryIStream (std::vector<uint8_t> bytes, StreamLimits limits = {});

        MemoryIStream (const MemoryIStream&) = delete;
        MemoryIStream& operator= (const MemoryIStream&) = delete;

        const clap_istream_t* clapStream() const { return &stream; }

    private:
        static int64_t read (const clap_istream_t* clapStream, void* buffer, uint64_t size);

        std::vector<uint8_t> content;
        StreamLimits limits;
        // Bytes handed out so far; it never passes content.size().
        uint64_t position = 0;
        clap_istream_t stream;
    };
} // namespace claphost
