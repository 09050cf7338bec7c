// The tail after the input: the rule on its own, a table of output levels and the frames it
// keeps, then the rule in whole renders through Corvane.

#include "AudioFiles.h"
#include "DirectRender.h"
#include "OutputChecks.h"
#include "RunRenderer.h"
#include "ScratchFolder.h"
#include "TailRule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    constexpr float loud = 0.1f;
    constexpr float quiet = 1e-6f;

    struct Stretch
    {
        uint32_t frames;
        float level;
    };

    struct TailCase
    {
        const char* name;
        uint64_t longestTail;
        uint64_t quietSpan;
        std::vector<Stretch> input;
        std::vector<Stretch> tail; // what the effect gives out after the input
        uint64_t expectedKept;
    };

    std::ostream& operator<< (std::ostream& out, const TailCase& tailCase) { return out << tailCase.name; }

    const TailCase tailCases[] = {
        {"QuietAtOnceKeepsTheQuietSpan", 1000, 100, {{50, loud}}, {{2000, quiet}}, 100},
        {"RingingThenQuietKeepsRingAndSpan", 1000, 100, {{50, loud}}, {{300, loud}, {2000, quiet}}, 400},
        {"NeverQuietStopsAtTheLongestTail", 1000, 100, {{50, loud}}, {{2000, loud}}, 1000},
        {"LongestTailZeroKeepsNothing", 0, 100, {{50, loud}}, {{2000, loud}}, 0},
        {"QuietInputEndCountsTowardsTheSpan", 1000, 100, {{50, loud}, {60, quiet}}, {{2000, quiet}}, 40},
        {"InputEndingQuietForTheSpanKeepsNothing", 1000, 100, {{50, loud}, {100, quiet}}, {{2000, quiet}}, 0},
        {"OneLoudFrameStartsTheSpanAgain", 1000, 100, {{50, loud}}, {{80, quiet}, {1, loud}, {2000, quiet}}, 181},
        {"ExactlyMinus96DbfsIsNotQuiet", 1000, 100, {{50, loud}}, {{10, TailRule::quietLevel}, {2000, quiet}}, 110},
        {"JustBelowMinus96DbfsIsQuiet",
         1000,
         100,
         {{50, loud}},
         {{10, 0.99f * TailRule::quietLevel}, {2000, quiet}},
         100},
        {"NotANumberIsNotQuiet",
         1000,
         100,
         {{50, loud}},
         {{10, std::numeric_limits<float>::quiet_NaN()}, {2000, quiet}},
         110},
    };

    // The stretches as a stereo signal whose second channel is silent throughout: one loud
    // channel is enough to keep the tail going.
    std::vector<std::vector<float>> levels (const std::vector<Stretch>& stretches)
    {
        std::vector<float> left;
        for (const auto& stretch : stretches)
            left.insert (left.end(), stretch.frames, stretch.level);
        return {left, std::vector<float> (left.size(), 0.0f)};
    }

    class TailRules : public ::testing::TestWithParam<TailCase>
    {
    };
} // namespace

TEST_P (TailRules, KeepTheExpectedFrames)
{
    const auto& tailCase = GetParam();
    TailRule rule (tailCase.longestTail, tailCase.quietSpan);
    constexpr uint32_t blockFrames = 64;

    auto input = levels (tailCase.input);
    for (size_t start = 0; start < input.front().size(); start += blockFrames)
    {
        const float* channels[] = {input[0].data() + start, input[1].data() + start};
        rule.followInput (channels, 2, static_cast<uint32_t> (std::min<size_t> (blockFrames, input[0].size() - start)));
    }

    auto tail = levels (tailCase.tail);
    uint64_t kept = 0;
    for (size_t start = 0; start < tail.front().size() && !rule.isOver(); start += blockFrames)
    {
        const float* channels[] = {tail[0].data() + start, tail[1].data() + start};
        kept += rule.keepOfTail (channels, 2,
                                 static_cast<uint32_t> (std::min<size_t> (blockFrames, tail[0].size() - start)));
    }

    EXPECT_EQ (kept, tailCase.expectedKept);
    EXPECT_TRUE (rule.isOver());
}

INSTANTIATE_TEST_SUITE_P (Table, TailRules, ::testing::ValuesIn (tailCases),
                          [] (const auto& test) { return std::string (test.param.name); });

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr size_t inputFrames = 24000;
    constexpr size_t quietSecond = 48000;
    constexpr size_t declaredTail = 480000; // Corvane's 10 s

    // A square wave of a quarter of full scale: every input frame is loud, up to the last.
    Channels squareWave()
    {
        Channels signal (2, std::vector<float> (inputFrames));
        for (auto& channel : signal)
            for (size_t frame = 0; frame < inputFrames; ++frame)
                channel[frame] = (frame / 50) % 2 == 0 ? 0.25f : -0.25f;
        return signal;
    }

    struct TailRender
    {
        size_t frames = 0;
        size_t expectedFrames = 0;
    };

    // The output's length and the one the tail rule gives for the plug-in's own output.
    TailRender renderTail (const std::vector<std::string>& options, const DirectRender& direct, size_t longestTail)
    {
        const ScratchFolder folder;
        const auto input = squareWave();
        writeAudioFile (folder / "input.wav", FileFormat::wav, 32, {sampleRate, input});
        const auto result = runRenderer (options, folder / "input.wav", folder / "output.wav");
        EXPECT_EQ (result.exitStatus, 0) << result.err;

        const auto expected = direct.render (paddedToBlocks (input, inputFrames + longestTail + 1, 512));
        if (expected.empty() || result.exitStatus != 0)
            return {};
        return {readAudioFile (folder / "output.wav").frames(),
                lengthByTailRule (expected, inputFrames, longestTail, quietSecond)};
    }
} // namespace

// Corvane as it comes is dry: its output is quiet within a few samples of the input's end, and
// the render ends a second later.
TEST (TailRender, DryEffectEndsOneQuietSecondAfterTheInput)
{
    const auto render = renderTail ({}, DirectRender{}, declaredTail);
    EXPECT_EQ (render.frames, render.expectedFrames);
    EXPECT_GE (render.frames, inputFrames + quietSecond);
    EXPECT_LE (render.frames, inputFrames + quietSecond + 64);
}

// A reverb rings for seconds: the output runs on until it has been quiet for a second.
TEST (TailRender, ReverbRingsOnUntilQuietForASecond)
{
    DirectRender direct;
    direct.settings = {{"Reverb", "50%"}};
    const auto render = renderTail ({"--set", "reverb=50%"}, direct, declaredTail);
    EXPECT_EQ (render.frames, render.expectedFrames);
    EXPECT_GT (render.frames, inputFrames + 2 * quietSecond);
    EXPECT_LT (render.frames, inputFrames + declaredTail);
}

// Echoes fed back as far as they go are still audible after 10 s: the plug-in's declared tail
// ends the render.
TEST (TailRender, FullFeedbackStopsAtThePluginsDeclaredTail)
{
    DirectRender direct;
    direct.settings = {{"Delay", "100%"}};
    const auto render = renderTail ({"--set", "delay=100%"}, direct, declaredTail);
    EXPECT_EQ (render.frames, render.expectedFrames);
    EXPECT_EQ (render.frames, inputFrames + declaredTail);
}

// The rule looks at the output only: an echo due more than a second after the input ends (a
// quarter note at 20 BPM is 3 s) comes after the quiet second, and the render has ended.
TEST (TailRender, QuietSecondEndsTheRenderBeforeALateEcho)
{
    DirectRender direct;
    direct.tempo = 20.0;
    direct.settings = {{"Delay", "100%"}, {"Delay Time", "1/4"}};
    const auto render =
        renderTail ({"--tempo", "20", "--set", "delay=100%", "--set", "delayTime=1/4"}, direct, declaredTail);
    EXPECT_EQ (render.frames, render.expectedFrames);
    EXPECT_EQ (render.frames, inputFrames + quietSecond);
}

TEST (TailRender, TailOptionCutsTheTail)
{
    DirectRender direct;
    direct.settings = {{"Reverb", "100%"}};
    const auto render = renderTail ({"--tail", "0.25", "--set", "reverb=100%"}, direct, 12000);
    EXPECT_EQ (render.frames, inputFrames + 12000);
}

TEST (TailRender, TailZeroKeepsTheInputsLength)
{
    DirectRender direct;
    direct.settings = {{"Reverb", "100%"}};
    const auto render = renderTail ({"--tail", "0", "--set", "reverb=100%"}, direct, 0);
    EXPECT_EQ (render.frames, inputFrames);
}
