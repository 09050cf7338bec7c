#include "FloatWavHeader.h"

#include "RenderError.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace
{
    // JUCE's writer starts every file that is not RF64 with a 52-byte JUNK chunk, so that the
    // header can become RF64's (a ds64 chunk in its place) once the data passes 4 GiB, then the
    // 16-byte format chunk and the data chunk. The completed format chunk (18 bytes), the fact
    // chunk and a smaller JUNK chunk fill the bytes of the first two, so the samples stay
    // where they are.
    constexpr size_t juceJunkAt = 12, juceFormatAt = 72, dataAt = 96;
    constexpr uint32_t juceJunkSize = 52, pcmFormatSize = 16;
    constexpr uint16_t ieeeFloat = 3;
    // Up to the data chunk's size.
    constexpr size_t headerSize = dataAt + 8;
    using Header = std::array<unsigned char, headerSize>;

    // Where the chunks go in the completed header.
    constexpr size_t formatAt = 12, factAt = formatAt + 8 + 18, junkAt = factAt + 8 + 4;
    constexpr uint32_t junkSize = dataAt - junkAt - 8;

    uint32_t read32 (const Header& header, size_t at)
    {
        return static_cast<uint32_t> (header[at]) | static_cast<uint32_t> (header[at + 1]) << 8 |
               static_cast<uint32_t> (header[at + 2]) << 16 | static_cast<uint32_t> (header[at + 3]) << 24;
    }

    uint16_t read16 (const Header& header, size_t at)
    {
        return static_cast<uint16_t> (header[at] | header[at + 1] << 8);
    }

    void write32 (Header& header, size_t at, uint32_t value)
    {
        for (size_t byte = 0; byte < 4; ++byte)
            header[at + byte] = static_cast<unsigned char> (value >> (8 * byte));
    }

    void writeChunkHeader (Header& header, size_t at, const char* id, uint32_t size)
    {
        std::memcpy (header.data() + at, id, 4);
        write32 (header, at + 4, size);
    }

    bool hasId (const Header& header, size_t at, const char* id)
    {
        return std::memcmp (header.data() + at, id, 4) == 0;
    }

    bool isJuceFloatHeader (const Header& header)
    {
        return hasId (header, 0, "RIFF") && hasId (header, 8, "WAVE") && hasId (header, juceJunkAt, "JUNK") &&
               read32 (header, juceJunkAt + 4) == juceJunkSize && hasId (header, juceFormatAt, "fmt ") &&
               read32 (header, juceFormatAt + 4) == pcmFormatSize && read16 (header, juceFormatAt + 8) == ieeeFloat &&
               hasId (header, dataAt, "data");
    }
} // namespace

void FloatWavHeader::complete (const std::string& path)
{
    std::fstream file (path, std::ios::in | std::ios::out | std::ios::binary);
    Header header{};
    if (!file.read (reinterpret_cast<char*> (header.data()), headerSize))
        throw RenderError (path + ": cannot read back the WAV header");
    if (hasId (header, 0, "RF64"))
        return;
    if (!isJuceFloatHeader (header))
        throw RenderError (path + ": the WAV header is not laid out as expected; cannot complete it");

    const auto blockAlign = read16 (header, juceFormatAt + 8 + 12);
    const auto frames = read32 (header, dataAt + 4) / blockAlign;

    Header completed = header;
    writeChunkHeader (completed, formatAt, "fmt ", 18);
    std::memcpy (completed.data() + formatAt + 8, header.data() + juceFormatAt + 8, pcmFormatSize);
    completed[formatAt + 8 + 16] = 0; // cbSize: no extension
    completed[formatAt + 8 + 17] = 0;
    writeChunkHeader (completed, factAt, "fact", 4);
    write32 (completed, factAt + 8, frames);
    writeChunkHeader (completed, junkAt, "JUNK", junkSize);
    std::memset (completed.data() + junkAt + 8, 0, junkSize);

    file.seekp (0);
    if (!file.write (reinterpret_cast<const char*> (completed.data()), headerSize) || !file.flush())
        throw RenderError (path + ": cannot complete the WAV header");
}
