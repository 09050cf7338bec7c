#pragma once

#include "FileIdentity.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <string>

// The input file, read front to back in floating point through JUCE's readers: WAV, AIFF,
// and FLAC where the build has it.
class AudioFileInput
{
public:
    // Throws RenderError for a file that is missing, unreadable or in no format we read.
    explicit AudioFileInput (const std::string& path);

    uint32_t channelCount() const { return static_cast<uint32_t> (reader->numChannels); }
    double sampleRate() const { return reader->sampleRate; }
    uint64_t lengthInFrames() const { return static_cast<uint64_t> (reader->lengthInSamples); }
    const FileIdentity& identity() const { return fileIdentity; }

    // The next frames of every channel; each destination holds at least frames samples.
    // Throws RenderError when the file cannot be read (cut short, or a read error).
    void readNext (float* const* channels, uint32_t frames);

private:
    // The formats the build reads, for messages: "WAV, AIFF or FLAC".
    static std::string readableFormats();
    static juce::AudioFormatManager& formats();

    std::string path;
    FileIdentity fileIdentity;
    std::unique_ptr<juce::AudioFormatReader> reader;
    juce::int64 position = 0;
};
