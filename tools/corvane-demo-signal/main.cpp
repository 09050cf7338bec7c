// corvane-demo-signal: writes the input of the install's demo render, a short stereo phrase
// of plucked notes followed by silence, so that the echo and the room are heard on their own.
//
//   corvane-demo-signal OUT.wav
//
// 48 kHz, 24-bit WAV, 4 s: eight eighth notes at 110 BPM, alternately a little left and right
// of centre, then 1.8 s of silence.

#include "DemoPhrase.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <iostream>
#include <memory>

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: corvane-demo-signal OUT.wav\n";
        return 2;
    }

    const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream = file.createOutputStream();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        stream == nullptr ? nullptr : wav.createWriterFor (stream.get(), DemoPhrase::sampleRate, 2, 24, {}, 0));
    if (writer == nullptr)
    {
        std::cerr << "corvane-demo-signal: cannot write " << argv[1] << "\n";
        return 1;
    }
    stream.release(); // the writer owns it now

    const auto channels = DemoPhrase::render();
    const float* const pointers[] = {channels[0].data(), channels[1].data()};
    if (!writer->writeFromFloatArrays (pointers, 2, static_cast<int> (channels[0].size())))
    {
        std::cerr << "corvane-demo-signal: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
