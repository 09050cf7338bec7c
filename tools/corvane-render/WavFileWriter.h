#pragma once

#include "CommandLine.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <string>
#include <vector>

// Writes the rendered audio as a WAV file through JUCE's writer: 32-bit float, which keeps
// every sample exactly as the plug-in produced it (with the float format's complete header,
// see FloatWavHeader), or 24-bit integer, rounded to the nearest step and clipped at full scale.
class WavFileWriter
{
public:
    // Throws RenderError when the file cannot be opened.
    WavFileWriter (const std::string& path, double sampleRate, uint32_t channelCount, SampleFormat format);

    // Throws RenderError when the disk refuses the samples (full, failing).
    void write (const float* const* channels, uint32_t frames);

    // Completes the header and closes the file; throws RenderError when that fails.
    void finish();

private:
    void writeAs24Bit (const float* const* channelData, uint32_t frames);
    [[noreturn]] void fail() const;

    std::string path;
    uint32_t channels;
    SampleFormat sampleFormat;
    std::vector<std::vector<int>> converted; // 24-bit samples, left-justified in 32 bits
    std::vector<const int*> convertedPointers;
    juce::FileOutputStream* stream = nullptr; // owned by the writer
    std::unique_ptr<juce::AudioFormatWriter> writer;
};
