#include "WavFileWriter.h"

#include "FloatWavHeader.h"
#include "RenderError.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr size_t bufferBytes = 256 * 1024;
} // namespace

WavFileWriter::WavFileWriter (const std::string& filePath, double sampleRate, uint32_t channelCount,
                              SampleFormat format)
    : path (filePath), channels (channelCount), sampleFormat (format), converted (channelCount),
      convertedPointers (channelCount)
{
    // A large buffer, as each write to the system costs a call. The header's rewrite in
    // finish() seeks, which empties the buffer, so a failed write still shows in the stream's
    // status there. (JUCE's flush() is left out: it also syncs the file to disk, while the
    // rename alone already keeps a partial file from ever having the output's name.)
    auto fileStream =
        std::make_unique<juce::FileOutputStream> (juce::File (juce::String::fromUTF8 (path.c_str())), bufferBytes);
    if (!fileStream->openedOk())
        throw RenderError (path + ": " + fileStream->getStatus().getErrorMessage().toStdString());

    const auto bits = format == SampleFormat::float32 ? 32 : 24;
    writer.reset (juce::WavAudioFormat().createWriterFor (fileStream.get(), sampleRate, channelCount, bits, {}, 0));
    if (writer == nullptr)
        throw RenderError (path + ": cannot write " + std::to_string (channelCount) + " channels at " +
                           std::to_string (sampleRate) + " Hz as WAV");
    stream = fileStream.release();
}

void WavFileWriter::write (const float* const* channelData, uint32_t frames)
{
    if (sampleFormat == SampleFormat::int24)
        writeAs24Bit (channelData, frames);
    else if (!writer->writeFromFloatArrays (channelData, static_cast<int> (channels), static_cast<int> (frames)))
        fail();
}

// Converted here rather than by JUCE's writer, which goes through doubles one sample at a
// time and took as long as the rest of the writing. The scale and the limits are those of
// JUCE's own 24-bit samples (x times 2^23, at most 2^23 - 1 either way), rounded half away from
// zero; a NaN is written as silence. JUCE's writer takes the samples left-justified.
void WavFileWriter::writeAs24Bit (const float* const* channelData, uint32_t frames)
{
    constexpr float scale = 8388608.0f;
    constexpr float fullScale = 8388607.0f;
    for (uint32_t channel = 0; channel < channels; ++channel)
    {
        auto& samples = converted[channel];
        samples.resize (frames);
        for (uint32_t frame = 0; frame < frames; ++frame)
        {
            const auto scaled = channelData[channel][frame] * scale;
            const auto finite = scaled == scaled ? scaled : 0.0f;
            const auto limited = std::min (std::max (finite, -fullScale), fullScale);
            samples[frame] = static_cast<int> (limited + std::copysign (0.5f, limited)) * 256;
        }
        convertedPointers[channel] = samples.data();
    }
    if (!writer->write (convertedPointers.data(), static_cast<int> (frames)))
        fail();
}

void WavFileWriter::finish()
{
    if (!writer->flush() || stream->getStatus().failed())
        fail();
    writer.reset();
    stream = nullptr;
    if (sampleFormat == SampleFormat::float32)
        FloatWavHeader::complete (path);
}

void WavFileWriter::fail() const
{
    const auto reason = stream->getStatus().failed() ? stream->getStatus().getErrorMessage().toStdString()
                                                     : std::string ("write error");
    throw RenderError (path + ": " + reason);
}
