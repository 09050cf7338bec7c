#include "AudioFileInput.h"

#include "RenderError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    constexpr int readBufferBytes = 1 << 20;

    // JUCE says only "no reader" for a file it cannot open; the system says why.
    void requireReadableFile (const std::string& path)
    {
        struct stat status = {};
        if (stat (path.c_str(), &status) != 0)
            throw RenderError (path + ": " + std::strerror (errno));
        if (S_ISDIR (status.st_mode))
            throw RenderError (path + ": is a folder, not an audio file");

        const auto descriptor = open (path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            throw RenderError (path + ": " + std::strerror (errno));
        close (descriptor);
    }
} // namespace

AudioFileInput::AudioFileInput (const std::string& filePath) : path (filePath)
{
    requireReadableFile (path);
    fileIdentity = FileIdentity::of (path).value_or (FileIdentity{});

    // By content, whatever the file's name says: each format in turn looks at the stream. The
    // readers ask for a few kilobytes at a time; the buffer saves a system call for each.
    const juce::File file (juce::String::fromUTF8 (path.c_str()));
    reader.reset (formats().createReaderFor (
        std::make_unique<juce::BufferedInputStream> (new juce::FileInputStream (file), readBufferBytes, true)));
    if (reader == nullptr || reader->numChannels == 0 || reader->lengthInSamples < 0 || !(reader->sampleRate > 0.0))
        throw RenderError (path + ": not a " + readableFormats() + " file, or in an encoding this program cannot read");
}

void AudioFileInput::readNext (float* const* channels, uint32_t frames)
{
    const auto wanted = static_cast<int> (frames);
    if (!reader->read (channels, static_cast<int> (reader->numChannels), position, wanted))
        throw RenderError (path + ": read error at frame " + std::to_string (position));
    position += wanted;
}

std::string AudioFileInput::readableFormats()
{
    std::string names;
    const auto count = formats().getNumKnownFormats();
    for (int index = 0; index < count; ++index)
    {
        auto name = formats().getKnownFormat (index)->getFormatName().upToFirstOccurrenceOf (" ", false, false);
        names += (index == 0 ? "" : index + 1 == count ? " or " : ", ") + name.toStdString();
    }
    return names;
}

juce::AudioFormatManager& AudioFileInput::formats()
{
    struct ReadableFormats : juce::AudioFormatManager
    {
        ReadableFormats() { registerBasicFormats(); }
    };
    static ReadableFormats manager;
    return manager;
}
