#pragma once

#include <cstdint>
#include <limits>

namespace claphost
{
    // How a memory stream misbehaves on purpose. Hosts may hand over fewer bytes per call than
    // asked for, and their streams may fail, so a plug-in has to cope with both.
    struct StreamLimits
    {
        // The most bytes a single read or write call transfers.
        uint64_t maxBytesPerCall = std::numeric_limits<uint64_t>::max();
        // Once this many bytes have been transferred every further call fails with -1.
        uint64_t failAfterBytes = std::numeric_limits<uint64_t>::max();
    };
} // namespace claphost
