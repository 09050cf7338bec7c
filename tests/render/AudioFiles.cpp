/*
 * Writes and reads the render tests' audio through JUCE's audio formats, and builds the signals
 * the tests feed in. writeAudioFile picks a JUCE format from FileFormat, gives a new output stream
 * to that format's writer and writes every channel from floats. readAudioFile lets JUCE's format
 * manager choose a reader by the file's content and reads every channel into float vectors.
 * testSignal and paddedToBlocks produce and extend Channels, one vector per channel, which must
 * all be the same length, since AudioFile::frames counts only the first.
 */
#include "AudioFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <random>
#include <stdexcept>

namespace
{
    // Returns a new format object for WAV and AIFF. FLAC is returned only when the build has
    // JUCE_USE_FLAC; otherwise its case breaks out of the switch and reaches the throw, as does
    // any value outside the three enumerators.
    std::unique_ptr<juce::AudioFormat> formatFor (FileFormat format)
    {
        switch (format)
        {
            case FileFormat::wav:
                return std::make_unique<juce::WavAudioFormat>();
            case FileFormat::aiff:
                return std::make_unique<juce::AiffAudioFormat>();
            case FileFormat::flac:
#if JUCE_USE_FLAC
                return std::make_unique<juce::FlacAudioFormat>();
#else
                break;
#endif
        }
        throw std::runtime_error ("this build writes no FLAC");
    }

    // One read pointer per channel, in channel order, then a null entry that ends the list. The
    // pointers stay valid only while the channels are neither resized nor destroyed.
    std::vector<const float*> pointersTo (const Channels& channels)
    {
        std::vector<const float*> pointers;
        for (const auto& channel : channels)
            pointers.push_back (channel.data());
        pointers.push_back (nullptr);
        return pointers;
    }
} // namespace

void writeAudioFile (const std::string& path, FileFormat format, int bits, const AudioFile& audio)
{
    const juce::File file (path);
    // JUCE's createOutputStream appends to an existing file, so the old file is deleted first and
    // the write starts from an empty file.
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        throw std::runtime_error ("cannot create " + path);

    // The arguments are the channel count taken from the vector, the bits per sample as given, no
    // metadata, and quality index 0.
    std::unique_ptr<juce::AudioFormatWriter> writer (formatFor (format)->createWriterFor (
        stream.get(), audio.sampleRate, static_cast<unsigned int> (audio.channels.size()), bits, {}, 0));
    if (writer == nullptr)
        throw std::runtime_error ("no writer for " + path);
    // On success the writer owns the stream, so the unique_ptr gives it up to avoid a second
    // delete. If no writer was made, the throw above runs while the unique_ptr still owns the
    // stream, and the stream is closed then.
    stream.release();

    const auto pointers = pointersTo (audio.channels);
    // frames() is the first channel's length, so every channel must hold at least that many
    // samples. The file is finished when the writer is destroyed as the function returns.
    if (!writer->writeFromFloatArrays (pointers.data(), static_cast<int> (audio.channels.size()),
                                       static_cast<int> (audio.frames())))
        throw std::runtime_error ("cannot write " + path);
}

AudioFile readAudioFile (const std::string& path)
{
    // A format manager local to this call, with JUCE's basic formats registered; createReaderFor
    // tries each one against the file's content, not its name.
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (
        formats.createReaderFor (std::make_unique<juce::FileInputStream> (juce::File (path))));
    if (reader == nullptr)
        throw std::runtime_error ("cannot read " + path);

    AudioFile audio;
    audio.sampleRate = reader->sampleRate;
    // Allocates every channel at its full length, so that read() can fill each one in place
    // through the pointers below.
    audio.channels.assign (reader->numChannels, std::vector<float> (static_cast<size_t> (reader->lengthInSamples)));
    std::vector<float*> pointers;
    for (auto& channel : audio.channels)
        pointers.push_back (channel.data());
    // The length is cast to int, so a file is read whole only when its length fits in an int.
    reader->read (pointers.data(), static_cast<int> (pointers.size()), 0, static_cast<int> (reader->lengthInSamples));
    return audio;
}

Channels testSignal (size_t channelCount, size_t frames, double sampleRate)
{
    // The generator has a fixed seed, so every call and every run draws the same noise. The
    // channels draw from it one after another, so each channel gets different noise.
    std::mt19937 random (20240611);
    std::uniform_real_distribution<float> noise (-0.3f, 0.3f);
    Channels signal (channelCount, std::vector<float> (frames));
    for (size_t channel = 0; channel < channelCount; ++channel)
        for (size_t frame = 0; frame < frames; ++frame)
        {
            const auto t = static_cast<double> (frame) / sampleRate;
            // The root pitch rises by a quarter per channel: 220 Hz for channel 0, 275 Hz for
            // channel 1 and 330 Hz for channel 2.
            const auto root = 220.0 * (1.0 + 0.25 * static_cast<double> (channel));
            // A 3 Hz tremolo whose gain swings between 0.5 and 1.0.
            const auto tremolo = 0.75 + 0.25 * std::sin (2.0 * M_PI * 3.0 * t);
            // The root plus a sine at 1.5 times its frequency (for channel 0, 220 Hz and 330 Hz),
            // each scaled by 0.3, so together they peak at 0.6 before the tremolo.
            const auto tone = 0.3 * (std::sin (2.0 * M_PI * root * t) + std::sin (2.0 * M_PI * 1.5 * root * t));
            // Both bounds are exclusive. At 48000 Hz the burst covers about frames 12000 to 16800,
            // so a signal of 0.25 s or less has no noise at all.
            const auto inBurst = t > 0.25 && t < 0.35;
            signal[channel][frame] = static_cast<float> (tremolo * tone) + (inBurst ? noise (random) : 0.0f);
        }
    return signal;
}

Channels paddedToBlocks (const Channels& signal, size_t frames, size_t blockSize)
{
    // Rounds frames up to a whole number of blocks; 4800 frames with blockSize 512 gives (4800 +
    // 511) / 512 = 10 blocks, or 5120 frames. blockSize must not be 0.
    const auto length = (frames + blockSize - 1) / blockSize * blockSize;
    Channels padded = signal;
    for (auto& channel : padded)
        channel.resize (std::max (length, channel.size()), 0.0f);
    return padded;
}
