#pragma once

#include <string>
#include <vector>

using Channels = std::vector<std::vector<float>>;

struct AudioFile
{
    double sampleRate = 0.0;
    Channels channels;

    size_t frames() const { return channels.empty() ? 0 : channels.front().size(); }
};

enum class FileFormat
{
    wav,
    aiff,
    flac
};

// Test files written and read with JUCE's own formats, as the renderer reads and writes them.
// bits is 16, 24 or 32 (32: floating point, for WAV and AIFF).
void writeAudioFile (const std::string& path, FileFormat format, int bits, const AudioFile& audio);
AudioFile readAudioFile (const std::string& path);

// A signal with something in every range the effect works on: two sines a fifth apart with a
// slow tremolo, plus a burst of noise, at about -6 dBFS; every channel different.
Channels testSignal (size_t channelCount, size_t frames, double sampleRate);

// The signal followed by silence up to a multiple of blockSize frames, at least frames long:
// what a renderer that runs on in whole blocks into the tail hands the plug-in.
Channels paddedToBlocks (const Channels& signal, size_t frames, size_t blockSize);
