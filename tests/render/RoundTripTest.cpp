// Renders of generated files compared with the plug-in's own output for the same input and
// settings, produced directly through clap_host: the renderer must add nothing and lose
// nothing on the way from the file to the plug-in and back.

#include "AudioFiles.h"
#include "DirectRender.h"
#include "OutputChecks.h"
#include "RunRenderer.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace
{
    constexpr size_t blockSize = 512;
    // Corvane's declared tail: 10 s.
    constexpr double tailSeconds = 10.0;

    // One 24-bit step: JUCE's writer turns floats into 24-bit integers by truncating a 32-bit
    // rounding, which is never more than one step away.
    constexpr float oneStepOf24Bits = 1.0f / 8388608.0f;

    struct RoundTrip
    {
        double sampleRate;
        size_t inputFrames;
        size_t channels;
        FileFormat inputFormat;
        int inputBits;
        std::vector<std::string> options;
        DirectRender direct;
        float tolerance;
    };

    // Renders the case's file and checks the output against the plug-in's own: length by the
    // tail rule, every sample, and the summary line.
    void expectSameAsThePlugin (const RoundTrip& trip)
    {
        const ScratchFolder folder;
        const auto inputPath = folder / (trip.inputFormat == FileFormat::wav    ? "input.wav"
                                         : trip.inputFormat == FileFormat::aiff ? "input.aiff"
                                                                                : "input.flac");
        const auto outputPath = folder / "output.wav";
        writeAudioFile (inputPath, trip.inputFormat, trip.inputBits,
                        {trip.sampleRate, testSignal (trip.channels, trip.inputFrames, trip.sampleRate)});
        // What the renderer reads: the file's samples in floating point, as JUCE reads them.
        const auto input = readAudioFile (inputPath);

        const auto result = runRenderer (trip.options, inputPath, outputPath);
        ASSERT_EQ (result.exitStatus, 0) << result.err;
        EXPECT_EQ (result.err, "");

        const auto longestTail = static_cast<size_t> (tailSeconds * trip.sampleRate);
        auto direct = trip.direct;
        direct.sampleRate = trip.sampleRate;
        const auto expected =
            direct.render (paddedToBlocks (input.channels, trip.inputFrames + longestTail + 1, blockSize));
        ASSERT_FALSE (expected.empty());
        const auto expectedFrames =
            lengthByTailRule (expected, trip.inputFrames, longestTail, static_cast<size_t> (trip.sampleRate));

        const auto output = readAudioFile (outputPath);
        EXPECT_EQ (output.sampleRate, trip.sampleRate);
        EXPECT_EQ (output.channels.size(), trip.channels);
        ASSERT_EQ (output.frames(), expectedFrames) << "input " << trip.inputFrames << " frames";
        EXPECT_EQ (firstDifference (output.channels, expected, expectedFrames, trip.tolerance), "");
        EXPECT_EQ (result.out,
                   summaryLine (outputPath, expectedFrames, trip.sampleRate, peakOf (expected, expectedFrames)));
    }

    const std::vector<DirectRender::Setting> everyParameterMoved{
        {"Filter", "-0.5"},    {"Resonance", "40%"}, {"Delay", "35%"},
        {"Delay Time", "1/8"}, {"Reverb", "30%"},    {"Output", "-3 dB"},
    };
} // namespace

TEST (RoundTrip, StereoWavInFloatWavOutIsBitIdenticalToThePlugin)
{
    DirectRender direct;
    direct.tempo = 100.0;
    direct.settings = everyParameterMoved;
    expectSameAsThePlugin ({48000.0,
                            72000,
                            2,
                            FileFormat::wav,
                            32,
                            {"--tempo", "100", "--set", "filter=-0.5", "--set", "resonance=40%", "--set", "delay=35%",
                             "--set", "delayTime=1/8", "--set", "reverb=30%", "--set", "output=-3 dB"},
                            direct,
                            0.0f});
}

TEST (RoundTrip, MonoAiffIn24BitWavOutIsThePluginsOutputToOneStep)
{
    DirectRender direct;
    direct.tempo = 140.0;
    direct.settings = {{"Delay", "50%"}, {"Delay Time", "1/16"}, {"Filter", "HP 500 Hz"}};
    expectSameAsThePlugin ({44100.0,
                            30000,
                            1,
                            FileFormat::aiff,
                            24,
                            {"--bits", "24", "--tempo", "140", "--set", "delay=50%", "--set", "delaytime=1/16", "--set",
                             "Filter=HP 500 Hz"},
                            direct,
                            oneStepOf24Bits});
}

#if JUCE_USE_FLAC
TEST (RoundTrip, FlacInIsBitIdenticalToThePlugin)
{
    DirectRender direct;
    direct.settings = {{"Reverb", "60%"}};
    expectSameAsThePlugin ({96000.0, 50000, 2, FileFormat::flac, 24, {"--set", "reverb=60%"}, direct, 0.0f});
}
#endif

// Numbers in the parameters' own units and a parameter's CLAP id reach the plug-in as its
// texts do: 0.4 is 40 %, step 2 is the third division, 0xc4111901 is Output.
TEST (RoundTrip, StepNumbersAndNumericIdsAreTheSameSettings)
{
    DirectRender direct;
    direct.settings = {{"Delay", "40%"}, {"Delay Time", "1/8"}, {"Output", "-6 dB"}};
    expectSameAsThePlugin ({48000.0,
                            24000,
                            2,
                            FileFormat::wav,
                            32,
                            {"--set", "delay=0.4", "--set", "delayTime=2", "--set", "0xc4111901=-6"},
                            direct,
                            0.0f});
}

// The state is loaded first and the --set values go over it; an existing output is replaced
// with --force.
TEST (RoundTrip, StateThenSettingsReplacingAnEarlierOutput)
{
    const ScratchFolder folder;
    const auto state = savedState ({{"Reverb", "60%"}, {"Filter", "0.3"}, {"Resonance", "70%"}});
    ASSERT_FALSE (state.empty());
    std::ofstream (folder / "settings.state", std::ios::binary)
        .write (reinterpret_cast<const char*> (state.data()), static_cast<std::streamsize> (state.size()));

    const auto input = testSignal (2, 24000, 48000.0);
    writeAudioFile (folder / "input.wav", FileFormat::wav, 32, {48000.0, input});
    writeTextFile (folder / "output.wav", "an earlier render");

    const auto result = runRenderer ({"--force", "--state", folder / "settings.state", "--set", "filter=-0.2"},
                                     folder / "input.wav", folder / "output.wav");
    ASSERT_EQ (result.exitStatus, 0) << result.err;

    DirectRender direct;
    direct.state = state;
    direct.settings = {{"Filter", "-0.2"}};
    const auto longestTail = static_cast<size_t> (tailSeconds * 48000.0);
    const auto expected = direct.render (paddedToBlocks (input, input.front().size() + longestTail + 1, blockSize));
    ASSERT_FALSE (expected.empty());
    const auto expectedFrames = lengthByTailRule (expected, input.front().size(), longestTail, 48000);

    const auto output = readAudioFile (folder / "output.wav");
    ASSERT_EQ (output.frames(), expectedFrames);
    EXPECT_EQ (firstDifference (output.channels, expected, expectedFrames), "");
}

// Corvane's output stage may give out more than full scale: a 24-bit file clips it at the
// largest step and says so, while the summary still reports the true peak.
TEST (RoundTrip, OutputAboveFullScaleIsClippedIn24BitsWithAWarning)
{
    const ScratchFolder folder;
    Channels square (2, std::vector<float> (24000));
    for (auto& channel : square)
        for (size_t frame = 0; frame < channel.size(); ++frame)
            channel[frame] = (frame / 50) % 2 == 0 ? 0.9f : -0.9f;
    writeAudioFile (folder / "input.wav", FileFormat::wav, 32, {48000.0, square});

    const auto result =
        runRenderer ({"--bits", "24", "--set", "output=+6 dB"}, folder / "input.wav", folder / "output.wav");
    ASSERT_EQ (result.exitStatus, 0) << result.err;
    const std::string warning = "corvane-render: warning: the output peaks at +";
    const std::string advice = " dBFS and is clipped in 24 bits (--bits 32 keeps it whole)\n";
    EXPECT_EQ (result.err.substr (0, warning.size()), warning) << result.err;
    ASSERT_GE (result.err.size(), advice.size());
    EXPECT_EQ (result.err.substr (result.err.size() - advice.size()), advice) << result.err;

    const auto output = readAudioFile (folder / "output.wav");
    constexpr float largestStep = 8388607.0f / 8388608.0f;
    EXPECT_EQ (peakOf (output.channels, output.frames()), largestStep);
}
