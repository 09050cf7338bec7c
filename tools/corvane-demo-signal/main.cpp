// corvane-demo-signal: writes the input of the install's demo render, a short stereo phrase
// of plucked notes followed by silence, so that the echo and the room are heard on their own.
//
//   corvane-demo-signal OUT.wav
//
// 48 kHz, 24-bit WAV, 4 s: eight eighth notes at 110 BPM, alternately a little left and right
// of centre, then 1.8 s of silence.

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <iostream>
#include <memory>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr double seconds = 4.0;
    constexpr double beatsPerMinute = 110.0;
    constexpr int noteCount = 8;
    // A minor pentatonic line, in semitones above A3 (220 Hz).
    constexpr int noteSteps[noteCount] = {0, 3, 7, 10, 12, 10, 7, 5};

    // A pluck: a band-limited-enough saw (its first eight harmonics) under a fast exponential
    // decay, bright enough to show the filter and short enough to leave room for the echo.
    float pluck (double frequency, double secondsSinceOnset)
    {
        constexpr double twoPi = 6.283185307179586;
        double saw = 0.0;
        for (int harmonic = 1; harmonic <= 8; ++harmonic)
            saw += std::sin (twoPi * frequency * harmonic * secondsSinceOnset) / harmonic;
        const auto envelope = std::exp (-secondsSinceOnset * 9.0) * (1.0 - std::exp (-secondsSinceOnset * 2000.0));
        return (float)(0.28 * envelope * saw);
    }

    juce::AudioBuffer<float> phrase()
    {
        const auto length = (int)(seconds * sampleRate);
        juce::AudioBuffer<float> buffer (2, length);
        buffer.clear();

        const auto noteLength = (int)(sampleRate * 30.0 / beatsPerMinute);
        for (int note = 0; note < noteCount; ++note)
        {
            const auto frequency = 220.0 * std::pow (2.0, noteSteps[note] / 12.0);
            const auto onset = note * noteLength;
            const auto pan = note % 2 == 0 ? 0.35f : 0.65f;
            for (int i = 0; i < noteLength; ++i)
            {
                const auto sample = pluck (frequency, i / sampleRate);
                buffer.addSample (0, onset + i, sample * std::sqrt (1.0f - pan));
                buffer.addSample (1, onset + i, sample * std::sqrt (pan));
            }
        }
        return buffer;
    }
} // namespace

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
        stream == nullptr ? nullptr : wav.createWriterFor (stream.get(), sampleRate, 2, 24, {}, 0));
    if (writer == nullptr)
    {
        std::cerr << "corvane-demo-signal: cannot write " << argv[1] << "\n";
        return 1;
    }
    stream.release(); // the writer owns it now

    const auto buffer = phrase();
    if (!writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples()))
    {
        std::cerr << "corvane-demo-signal: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
