#pragma once

#include "BlockRenderer.h"

#include <optional>
#include <string>

// Channels of float samples on disk, exactly as they were in memory, for a render made on one
// processor to be held against another's: the channel count and the frame count as two 32-bit
// numbers, then each channel's samples in turn, all in the little-endian order of both x86-64 and
// ARM64 Linux.
namespace SampleFile
{
    bool write (const std::string& path, const claphost::Channels& channels);

    // Nothing when the file is missing, short or not of this form.
    std::optional<claphost::Channels> read (const std::string& path);
} // namespace SampleFile
