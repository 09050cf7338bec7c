// The output's header as the WAV format's rules have it, read chunk by chunk from the bytes:
// float samples (format 3) need a format chunk with its cbSize field and a fact chunk with the
// length in frames; integer PCM needs neither. Readers that hold to the rules (sox) warn about
// a float file without them.

#include "AudioFiles.h"
#include "RunRenderer.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>

namespace
{
    constexpr uint16_t pcm = 1, ieeeFloat = 3, extensible = 0xfffe;

    struct Chunk
    {
        std::string id;
        std::string body;
    };

    uint32_t le32 (const std::string& bytes, size_t at)
    {
        uint32_t value = 0;
        for (size_t byte = 0; byte < 4; ++byte)
            value |= static_cast<uint32_t> (static_cast<unsigned char> (bytes[at + byte])) << (8 * byte);
        return value;
    }

    uint16_t le16 (const std::string& bytes, size_t at)
    {
        return static_cast<uint16_t> (static_cast<unsigned char> (bytes[at]) |
                                      static_cast<unsigned char> (bytes[at + 1]) << 8);
    }

    // The RIFF file's chunks in order; an empty list when the bytes are not a RIFF WAVE file
    // or a chunk runs past its end. Chunks of odd size are followed by a pad byte.
    std::vector<Chunk> chunksOf (const std::string& path)
    {
        std::ifstream file (path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char> (file), {}};
        if (bytes.size() < 12 || bytes.compare (0, 4, "RIFF") != 0 || bytes.compare (8, 4, "WAVE") != 0 ||
            le32 (bytes, 4) != bytes.size() - 8)
            return {};
        std::vector<Chunk> chunks;
        for (size_t at = 12; at < bytes.size();)
        {
            const auto size = at + 8 <= bytes.size() ? le32 (bytes, at + 4) : 0;
            if (at + 8 + size > bytes.size())
                return {};
            chunks.push_back ({bytes.substr (at, 4), bytes.substr (at + 8, size)});
            at += 8 + size + (size & 1);
        }
        return chunks;
    }

    std::optional<Chunk> find (const std::vector<Chunk>& chunks, const std::string& id)
    {
        for (const auto& chunk : chunks)
            if (chunk.id == id)
                return chunk;
        return std::nullopt;
    }

    struct HeaderCase
    {
        const char* name;
        size_t channels;
        std::vector<std::string> options;
        uint16_t formatTag; // of a plain format chunk; an extensible one names it in its sub-format
        uint16_t bitsPerSample;
        bool needsFact;
    };

    std::ostream& operator<< (std::ostream& out, const HeaderCase& headerCase) { return out << headerCase.name; }

    const HeaderCase headerCases[] = {
        {"StereoFloat", 2, {}, ieeeFloat, 32, true},
        {"MonoFloat", 1, {"--bits", "32"}, ieeeFloat, 32, true},
        {"Stereo24Bit", 2, {"--bits", "24"}, pcm, 24, false},
    };

    class WavHeader : public ::testing::TestWithParam<HeaderCase>
    {
    };
} // namespace

TEST_P (WavHeader, FollowsTheFormatRules)
{
    const auto& headerCase = GetParam();
    const ScratchFolder folder;
    writeAudioFile (folder / "input.wav", FileFormat::wav, 16,
                    {48000.0, testSignal (headerCase.channels, 4800, 48000.0)});
    const auto result = runRenderer (headerCase.options, folder / "input.wav", folder / "output.wav");
    ASSERT_EQ (result.exitStatus, 0) << result.err;
    const auto frames = readAudioFile (folder / "output.wav").frames();

    const auto chunks = chunksOf (folder / "output.wav");
    ASSERT_FALSE (chunks.empty()) << "not a well-formed RIFF WAVE file";
    const auto format = find (chunks, "fmt ");
    const auto data = find (chunks, "data");
    ASSERT_TRUE (format && data);

    const auto& fmt = format->body;
    ASSERT_GE (fmt.size(), 16u);
    const auto tag = le16 (fmt, 0);
    EXPECT_EQ (le16 (fmt, 2), headerCase.channels);
    EXPECT_EQ (le32 (fmt, 4), 48000u);
    const auto blockAlign = le16 (fmt, 12);
    EXPECT_EQ (blockAlign, headerCase.channels * headerCase.bitsPerSample / 8);
    EXPECT_EQ (le16 (fmt, 14), headerCase.bitsPerSample);
    EXPECT_EQ (data->body.size(), frames * blockAlign);

    if (tag == extensible)
    {
        ASSERT_EQ (fmt.size(), 40u);
        EXPECT_EQ (le16 (fmt, 16), 22) << "cbSize of the extensible format";
        EXPECT_EQ (le16 (fmt, 24), headerCase.formatTag) << "the sub-format's first two bytes";
    }
    else
    {
        EXPECT_EQ (tag, headerCase.formatTag);
        if (tag != pcm)
        {
            ASSERT_EQ (fmt.size(), 18u) << "a format other than PCM carries cbSize";
            EXPECT_EQ (le16 (fmt, 16), 0) << "cbSize";
        }
    }

    const auto fact = find (chunks, "fact");
    if (headerCase.needsFact)
    {
        ASSERT_TRUE (fact) << "no fact chunk";
        ASSERT_EQ (fact->body.size(), 4u);
        EXPECT_EQ (le32 (fact->body, 0), frames);
    }
}

INSTANTIATE_TEST_SUITE_P (Table, WavHeader, ::testing::ValuesIn (headerCases),
                          [] (const auto& test) { return std::string (test.param.name); });
