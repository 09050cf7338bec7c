/*
 * Converts between JUCE strings and the host's 128-unit UTF-16 fields. write encodes each code
 * point, as a surrogate pair above U+FFFF, until only the terminator's unit is left. read decodes
 * up to the terminator and refuses unpaired surrogates or a field with no terminator.
 */
#include "HostText.h"

#include <cstddef>

namespace vst3_adapter::HostText
{
    namespace
    {
        constexpr size_t fieldUnits = 128;

        bool isHighSurrogate (char16_t unit) noexcept { return unit >= 0xD800 && unit <= 0xDBFF; }
        bool isLowSurrogate (char16_t unit) noexcept { return unit >= 0xDC00 && unit <= 0xDFFF; }
    } // namespace

    void write (const juce::String& text, Steinberg::Vst::String128 field) noexcept
    {
        if (field == nullptr)
            return;

        size_t written = 0;
        for (auto character = text.getCharPointer(); !character.isEmpty();)
        {
            const auto codePoint = static_cast<uint32_t> (character.getAndAdvance());
            const size_t units = codePoint >= 0x10000 ? 2 : 1;
            // One unit is kept for the terminator, so at most 127 are text. A pair that would need
            // units 127 and 128 is dropped whole rather than split.
            if (written + units > fieldUnits - 1)
                break;
            if (units == 2)
            {
                // Worked through for U+1F600: the offset is 0xF600, the high unit is 0xD800 + 0x3D
                // = 0xD83D, and the low unit is 0xDC00 + 0x200 = 0xDE00.
                const auto offset = codePoint - 0x10000;
                field[written++] = static_cast<Steinberg::Vst::TChar> (0xD800 + (offset >> 10));
                field[written++] = static_cast<Steinberg::Vst::TChar> (0xDC00 + (offset & 0x3FF));
            }
            else
            {
                field[written++] = static_cast<Steinberg::Vst::TChar> (codePoint);
            }
        }
        field[written] = 0;
    }

    std::optional<juce::String> read (const Steinberg::Vst::TChar* field)
    {
        if (field == nullptr)
            return std::nullopt;

        juce::String text;
        for (size_t i = 0; i < fieldUnits; ++i)
        {
            const auto unit = static_cast<char16_t> (field[i]);
            if (unit == 0)
                return text;
            if (isLowSurrogate (unit))
                return std::nullopt;
            if (!isHighSurrogate (unit))
            {
                text += static_cast<juce::juce_wchar> (unit);
                continue;
            }
            // A high unit in the last slot, or one not followed by a low unit, is a broken pair.
            if (i + 1 >= fieldUnits || !isLowSurrogate (static_cast<char16_t> (field[i + 1])))
                return std::nullopt;
            const auto low = static_cast<char16_t> (field[++i]);
            text += static_cast<juce::juce_wchar> (0x10000 + ((static_cast<uint32_t> (unit) - 0xD800) << 10) +
                                                   (static_cast<uint32_t> (low) - 0xDC00));
        }
        // All 128 units were read without finding a terminator.
        return std::nullopt;
    }
} // namespace vst3_adapter::HostText
