#include "WavFileWriter.h"

#include "RenderError.h"

namespace
{
    constexpr size_t unbufferedBytes = 0;
} // namespace

WavFileWriter::WavFileWriter (const std::string& filePath, double sampleRate, uint32_t channelCount,
                              SampleFormat format)
    : path (filePath), channels (channelCount)
{
    // Unbuffered: the writer hands over whole chunks, and every write's failure shows in the
    // stream's status at once rather than in a last flush. (JUCE's flush() would also fsync:
    // the rename already keeps a partial file from ever having the output's name.)
    auto fileStream =
        std::make_unique<juce::FileOutputStream> (juce::File (juce::String::fromUTF8 (path.c_str())), unbufferedBytes);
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
    if (!writer->writeFromFloatArrays (channelData, static_cast<int> (channels), static_cast<int> (frames)))
        fail();
}

void WavFileWriter::finish()
{
    if (!writer->flush() || stream->getStatus().failed())
        fail();
    writer.reset();
    stream = nullptr;
}

void WavFileWriter::fail() const
{
    const auto reason = stream->getStatus().failed() ? stream->getStatus().getErrorMessage().toStdString()
                                                     : std::string ("write error");
    throw RenderError (path + ": " + reason);
}
