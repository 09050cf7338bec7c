#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

// The processor's saved document is the same bytes in every format; a wrapper may only add
// data of its own after it. The document: the magic "VC2!", the text length n (32 bits, little
// endian), n bytes of XML text and a 0 byte.
namespace ProcessorDocument
{
    constexpr size_t headerSize = 8;

    // The document at the start of a format's state, or nothing when the state does not begin with one.
    inline std::vector<uint8_t> leadingDocument (const std::vector<uint8_t>& state)
    {
        if (state.size() < headerSize + 1 || std::memcmp (state.data(), "VC2!", 4) != 0)
            return {};

        const auto textLength = static_cast<size_t> (state[4]) | static_cast<size_t> (state[5]) << 8 |
                                static_cast<size_t> (state[6]) << 16 | static_cast<size_t> (state[7]) << 24;
        const auto documentSize = headerSize + textLength + 1;
        if (documentSize > state.size())
            return {};
        return {state.begin(), state.begin() + static_cast<std::ptrdiff_t> (documentSize)};
    }
} // namespace ProcessorDocument
