#pragma once

#include <cstddef>
#include <cstdint>

namespace format_core
{
    // Whether bytes are UTF-8 by the letter of RFC 3629: no overlong forms, no
    // surrogates, nothing above U+10FFFF. JUCE's own check lets some of these through,
    // and its string functions then size and write them differently, past the end of
    // their buffers. Texts from a host are checked here before JUCE sees them.
    inline bool isStrictUtf8 (const char* text, size_t length) noexcept
    {
        for (size_t i = 0; i < length;)
        {
            const auto lead = static_cast<uint8_t> (text[i]);
            if (lead < 0x80)
            {
                ++i;
                continue;
            }

            size_t continuations = 0;
            uint32_t codePoint = 0;
            if ((lead & 0xE0) == 0xC0)
                continuations = 1, codePoint = lead & 0x1Fu;
            else if ((lead & 0xF0) == 0xE0)
                continuations = 2, codePoint = lead & 0x0Fu;
            else if ((lead & 0xF8) == 0xF0)
                continuations = 3, codePoint = lead & 0x07u;
            else
                return false;

            if (length - i <= continuations)
                return false;
            for (size_t k = 1; k <= continuations; ++k)
            {
                const auto next = static_cast<uint8_t> (text[i + k]);
                if ((next & 0xC0) != 0x80)
                    return false;
                codePoint = (codePoint << 6) | (next & 0x3Fu);
            }

            constexpr uint32_t shortestFrom[] = {0, 0x80, 0x800, 0x10000};
            if (codePoint < shortestFrom[continuations] || codePoint > 0x10FFFF ||
                (codePoint >= 0xD800 && codePoint <= 0xDFFF))
                return false;
            i += continuations + 1;
        }
        return true;
    }
} // namespace format_core
