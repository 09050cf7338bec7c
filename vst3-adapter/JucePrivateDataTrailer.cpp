#include "JucePrivateDataTrailer.h"

#include <cstring>
#include <string_view>

namespace vst3_adapter
{
    namespace
    {
        constexpr std::string_view trailerName = "JUCEPrivateData";
        constexpr std::string_view bypassProperty = "Bypass";
        constexpr size_t lengthBytes = 8;

        // JUCE's variant type markers (juce_Variant.cpp): the first byte of a stored value.
        constexpr uint8_t intMarker = 1, trueMarker = 2, falseMarker = 3;

        // Reads JUCE's stream encodings from a span, never past its end: any read that would
        // go beyond leaves the reader failed.
        class BoundedReader
        {
        public:
            BoundedReader (const uint8_t* begin, size_t size) noexcept : data (begin), remaining (size) {}

            bool failed() const noexcept { return broken; }
            bool atEnd() const noexcept { return remaining == 0; }

            // A zero-terminated string.
            std::string_view string() noexcept
            {
                const auto* end = static_cast<const uint8_t*> (std::memchr (data, 0, remaining));
                if (broken || end == nullptr)
                    return fail(), std::string_view();
                const auto length = static_cast<size_t> (end - data);
                const std::string_view text (reinterpret_cast<const char*> (data), length);
                skip (length + 1);
                return text;
            }

            // JUCE's compressed int: a byte with the count of value bytes (and the sign in its top
            // bit), then that many bytes, low first. Negative or over four bytes is broken.
            uint32_t count() noexcept
            {
                const auto lead = byte();
                if (broken || lead > 4)
                    return fail(), 0u;
                uint32_t value = 0;
                for (uint8_t i = 0; i < lead; ++i)
                    value |= static_cast<uint32_t> (byte()) << (8 * i);
                return broken ? 0u : value;
            }

            uint8_t byte() noexcept
            {
                if (broken || remaining < 1)
                    return fail(), uint8_t{0};
                const auto value = *data;
                skip (1);
                return value;
            }

            const uint8_t* take (size_t size) noexcept
            {
                if (broken || remaining < size)
                    return fail(), nullptr;
                const auto* begin = data;
                skip (size);
                return begin;
            }

        private:
            void fail() noexcept { broken = true; }
            void skip (size_t size) noexcept { data += size, remaining -= size; }

            const uint8_t* data;
            size_t remaining;
            bool broken = false;
        };

        // A value's stored bytes (marker first) as a Bypass: JUCE wrote a bool; an int is taken too.
        std::optional<bool> bypassFrom (const uint8_t* value, size_t size)
        {
            if (value[0] == trueMarker || value[0] == falseMarker)
                return value[0] == trueMarker;
            if (value[0] == intMarker && size == 5)
            {
                int32_t number = 0;
                std::memcpy (&number, value + 1, sizeof number);
                return juce::ByteOrder::swapIfBigEndian (number) != 0;
            }
            return std::nullopt;
        }

        // The value tree JUCE wrote, with its properties and no children. Empty when broken.
        std::optional<std::optional<bool>> readTree (const uint8_t* data, size_t size)
        {
            BoundedReader reader (data, size);
            if (reader.string() != trailerName)
                return std::nullopt;

            std::optional<bool> bypassed;
            const auto properties = reader.count();
            for (uint32_t i = 0; i < properties && !reader.failed(); ++i)
            {
                const auto name = reader.string();
                const auto valueSize = reader.count();
                if (valueSize == 0)
                    return std::nullopt;
                const auto* value = reader.take (valueSize);
                if (value != nullptr && name == bypassProperty)
                    bypassed = bypassFrom (value, valueSize);
            }
            const auto children = reader.count();
            if (reader.failed() || children != 0 || !reader.atEnd())
                return std::nullopt;
            return bypassed;
        }
    } // namespace

    std::optional<JucePrivateDataTrailer::Contents> JucePrivateDataTrailer::read (const uint8_t* data, size_t size)
    {
        if (data == nullptr)
            return std::nullopt;
        if (size < trailerName.size() ||
            std::memcmp (data + size - trailerName.size(), trailerName.data(), trailerName.size()) != 0)
            return Contents{size, std::nullopt};

        // The leading zeros, the tree and its length, then the closing name.
        const auto framing = lengthBytes + lengthBytes + trailerName.size();
        if (size < framing)
            return std::nullopt;
        uint64_t treeSize = 0;
        std::memcpy (&treeSize, data + size - trailerName.size() - lengthBytes, lengthBytes);
        treeSize = juce::ByteOrder::swapIfBigEndian (treeSize);
        if (treeSize > size - framing)
            return std::nullopt;

        const auto documentSize = size - framing - static_cast<size_t> (treeSize);
        const auto* tree = data + documentSize + lengthBytes;
        // JUCE writes no tree when the processor has a Bypass of its own.
        if (treeSize == 0)
            return Contents{documentSize, std::nullopt};
        const auto bypassed = readTree (tree, static_cast<size_t> (treeSize));
        if (!bypassed.has_value())
            return std::nullopt;
        return Contents{documentSize, *bypassed};
    }

    void JucePrivateDataTrailer::append (juce::MemoryBlock& document, bool bypassed)
    {
        // Written by JUCE's own value tree, as the wrapper wrote it, so the bytes are the same.
        juce::MemoryOutputStream trailer (document, true);
        trailer.writeInt64 (0);
        const auto treeStart = trailer.getPosition();
        juce::ValueTree tree (juce::Identifier (juce::String (trailerName.data(), trailerName.size())));
        tree.setProperty (juce::Identifier (juce::String (bypassProperty.data(), bypassProperty.size())),
                          juce::var (bypassed), nullptr);
        tree.writeToStream (trailer);
        trailer.writeInt64 (static_cast<juce::int64> (trailer.getPosition() - treeStart));
        trailer.write (trailerName.data(), trailerName.size());
    }
} // namespace vst3_adapter
