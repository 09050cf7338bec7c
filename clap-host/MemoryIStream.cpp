/*
 * Serves a byte vector to a plug-in as a clap_istream_t. It advances a read position, and
 * StreamLimits caps each read and makes reads fail once a byte threshold is reached.
 */
#include "MemoryIStream.h"

#include <algorithm>
#include <cstring>

namespace claphost
{
    MemoryIStream::MemoryIStream (std::vector<uint8_t> bytes, StreamLimits streamLimits)
        : content (std::move (bytes)), limits (streamLimits), stream{this, &MemoryIStream::read}
    {
    }

    int64_t MemoryIStream::read (const clap_istream_t* clapStream, void* buffer, uint64_t size)
    {
        auto& self = *static_cast<MemoryIStream*> (clapStream->ctx);
        if (self.position >= self.limits.failAfterBytes)
            return -1;

        const uint64_t remaining = self.content.size() - self.position;
        // For example, with 20 bytes of content, failAfterBytes 10, position 8 and size 100, count
        // is 2 and the next call returns -1. At the end of the content it returns 0.
        const auto count =
            std::min ({size, remaining, self.limits.maxBytesPerCall, self.limits.failAfterBytes - self.position});
        // An empty stream's storage may be null, which memcpy must not get even for 0 bytes.
        if (count > 0)
            std::memcpy (buffer, self.content.data() + self.position, count);
        self.position += count;
        return static_cast<int64_t> (count);
    }
} // namespace claphost
