#pragma once

#include "CommandLine.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <string>

// Writes the rendered audio as a WAV file through JUCE's writer: 32-bit float, which keeps
// every sample exactly as the plug-in produced it, or 24-bit integer, clipped at full scale.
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
    [[noreturn]] void fail() const;

    std::string path;
    uint32_t channels;
    juce::FileOutputStream* stream = nullptr; // owned by the writer
    std::unique_ptr<juce::AudioFormatWriter> writer;
};
