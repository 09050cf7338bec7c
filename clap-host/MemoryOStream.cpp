/*
 * Appends what a plug-in writes to a growing byte vector. StreamLimits caps each write and refuses
 * further writes once the total reaches failAfterBytes.
 */
#include "MemoryOStream.h"

#include <algorithm>

namespace claphost
{
    MemoryOStream::MemoryOStream (StreamLimits streamLimits)
        : limits (streamLimits), stream{this, &MemoryOStream::write}
    {
    }

    int64_t MemoryOStream::write (const clap_ostream_t* clapStream, const void* buffer, uint64_t size)
    {
        auto& self = *static_cast<MemoryOStream*> (clapStream->ctx);
        const uint64_t alreadyWritten = self.written.size();
        if (alreadyWritten >= self.limits.failAfterBytes)
            return -1;

        // A short count tells the plug-in to write the rest in later calls. For example, with
        // maxBytesPerCall 4, a write of 10 bytes stores 4 and returns 4.
        const auto count = std::min ({size, self.limits.maxBytesPerCall, self.limits.failAfterBytes - alreadyWritten});
        const auto bytes = static_cast<const uint8_t*> (buffer);
        self.written.insert (self.written.end(), bytes, bytes + count);
        return static_cast<int64_t> (count);
    }
} // namespace claphost
