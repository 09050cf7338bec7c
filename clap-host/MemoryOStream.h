/*
 * Declares an output stream whose clap_ostream_t points back at this object, so it cannot be
 * copied. bytes() exposes everything accepted so far.
 */
#pragma once

#include "StreamLimits.h"

#include <clap/stream.h>

#include <vector>

namespace claphost
{
    // A clap_ostream_t that collects what the plug-in writes.
    class MemoryOStream
    {
    public:
        explicit MemoryOStream (StreamLimits limits = {});

        MemoryOStream (const MemoryOStream&) = delete;
        MemoryOStream& operator= (const MemoryOStream&) = delete;

        const clap_ostream_t* clapStream() const { return &stream; }
        const std::vector<uint8_t>& bytes() const { return written; }

    private:
        static int64_t write (const clap_ostream_t* clapStream, const void* buffer, uint64_t size);

        StreamLimits limits;
        // Grows with each accepted write; its size is the running total that failAfterBytes is
        // checked against.
        std::vector<uint8_t> written;
        clap_ostream_t stream;
    };
} // namespace claphost
