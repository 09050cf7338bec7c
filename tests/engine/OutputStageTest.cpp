#include "dsp/OnePole.h"
#include "dsp/PingPongDelay.h"
#include "dsp/SoftClip.h"
#include "EngineHarness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace EngineHarness;

namespace
{
    float peakOf (const std::vector<float>& signal, size_t first, size_t last)
    {
        auto peak = 0.0f;
        for (auto n = first; n < last; ++n)
            peak = std::max (peak, std::abs (signal[n]));
        return peak;
    }

    struct ClipCase
    {
        float input, expected;
    };

    TEST (SoftClip, FollowsTheKneeAndTanhShoulder)
    {
        // clang-format off
        const ClipCase cases[] = {
            //  input    expected
            {  0.0f,     0.0f },
            {  0.3f,     0.3f },
            {  0.7f,     0.7f },      // the knee: still the identity
            {  0.8f,     0.79645f },
            {  1.0f,     0.92848f },
            {  1.5f,     0.99712f },
            {  2.0f,     0.9999f },
            { 10.0f,     1.0f },
        };
        // clang-format on
        for (const auto& c : cases)
        {
            EXPECT_NEAR (softClip (c.input), c.expected, 1.0e-5) << "softClip(" << c.input << ")";
            EXPECT_EQ (softClip (-c.input), -softClip (c.input)) << "odd symmetry at " << c.input;
        }
    }

    struct FadeRow
    {
        const char* what;
        int sample;
        float expected;
    };

    TEST (OutputStage, ClipperFadesOutOverFiftyMillisecondsOnceTheEffectIsIdle)
    {
        // The filter glides from -0.5 to the exact centre over 1920 samples; the
        // chunks of 480 up to sample 1919 still had it engaged. With delay and
        // reverb at 0 the clipper then fades out over 2400 samples and the loud
        // input leaves at the plain output gain.
        CorvaneProcessor processor;
        Settings settings;
        settings.filter = -0.5f;
        settings.output = 6.0f;
        apply (processor, settings);
        processor.prepareToPlay (48000.0, 480);
        setParameter (processor, "filter", 0.0f);

        Stereo audio (6000);
        std::fill (audio.left.begin(), audio.left.end(), 1.0f);
        std::fill (audio.right.begin(), audio.right.end(), 1.0f);
        process (processor, audio, 480);

        const auto gain = juce::Decibels::decibelsToGain (rawParameter (processor, "output"));
        const auto clipped = softClip (gain);
        const auto fade = linearRamp (1.0f, 0.0f, 2400, 2400);
        const auto partly = [&] (int sample) { return gain + fade[(size_t)(sample - 1920)] * (clipped - gain); };
        // clang-format off
        const FadeRow rows[] = {
            //  what                             sample   expected output
            { "last engaged chunk, clipped",    1919,    clipped },             // 0.9999
            { "fade, first step",               1920,    partly (1920) },   // mix 2399/2400
            { "fade, halfway",                  3119,    partly (3119) },   // mix 1/2
            { "fade, last step",                4319,    gain },
            { "idle, unclipped x gain",         5999,    gain },                // 1.9953
        };
        // clang-format on
        for (const auto& row : rows)
        {
            EXPECT_NEAR (audio.left[(size_t)row.sample], row.expected, 1.0e-5) << row.what << ", left";
            EXPECT_NEAR (audio.right[(size_t)row.sample], row.expected, 1.0e-5) << row.what << ", right";
        }
    }

    struct EngagementCase
    {
        const char* what;
        float filter;
        float expectedPeak, tolerance;
    };

    TEST (OutputStage, FilterOffCentrePutsTheClipperFullyInFromTheFirstChunk)
    {
        // clang-format off
        const EngagementCase cases[] = {
            //  what                    filter   peak of the first chunk    tolerance
            { "filter at the centre",   0.0f,    1.5f,                      1.0e-6f },  // idle: unclipped
            { "filter moved to +0.5",   0.5f,    softClip (1.5f),           0.005f },   // 0.9971
        };
        // clang-format on
        for (const auto& c : cases)
        {
            CorvaneProcessor processor;
            processor.prepareToPlay (48000.0, 480);
            setParameter (processor, "filter", c.filter);

            Stereo audio (480);
            audio.left = sine (480, 1000.0, 48000.0, 1.5f);
            audio.right = audio.left;
            process (processor, audio, 480);
            EXPECT_NEAR (peakOf (audio.left, 0, 480), c.expectedPeak, c.tolerance) << c.what;
        }
    }

    struct TailCase
    {
        const char* what;
        float impulse;
        float expectedBeforeTheEcho;
    };

    TEST (OutputStage, DelayTapAboveOneTenThousandthPutsTheClipperInForItsWholeChunk)
    {
        // An impulse enters the delay, then "delay" goes to 0 so the loud probe
        // that follows stays out of the lines and the clipper fades out. The echo
        // (0.548 of the impulse on its larger sample) lands at 5806, inside the chunk
        // 5760 ... 6239: the clipper is in for all of it, or not at all.
        // clang-format off
        const TailCase cases[] = {
            //  what                                   impulse    output at 5760
            { "largest tap 2.2e-4, above 1e-4",       4.0e-4f,   softClip (1.0f) },   // 0.92848
            { "largest tap 0.8e-4, below 1e-4",       1.5e-4f,   1.0f },
        };
        // clang-format on
        for (const auto& c : cases)
        {
            CorvaneProcessor processor;
            Settings settings;
            settings.delay = 1.0f;
            settings.delayTime = 3; // 60 / 124 x 0.25 x 48000 = 5806.45 samples
            apply (processor, settings);
            processor.prepareToPlay (48000.0, 480);
            setParameter (processor, "delay", 0.0f);

            Stereo audio (6240);
            audio.left[0] = audio.right[0] = c.impulse;
            std::fill (audio.left.begin() + 2400, audio.left.end(), 1.0f);
            std::fill (audio.right.begin() + 2400, audio.right.end(), 1.0f);
            process (processor, audio, 480);

            EXPECT_EQ (audio.left[5759], 1.0f) << c.what << ": the chunk before the echo is unclipped";
            EXPECT_NEAR (audio.left[5760], c.expectedBeforeTheEcho, 1.0e-6)
                << c.what << ": first sample of the echo's chunk";
        }
    }

    struct GainCase
    {
        double sampleRate;
        float fromDb, toDb;
        int rampSamples;
        float expectedGain;
    };

    TEST (OutputStage, OutputLevelRampsOverFiftyMilliseconds)
    {
        // clang-format off
        const GainCase cases[] = {
            //  rate      from dB   to dB    ramp (0.05 s)   final gain
            { 48000.0,     0.0f,   -24.0f,   2400,           0.0631f },
            { 44100.0,   -24.0f,     6.0f,   2205,           1.9953f },
            { 96000.0,     0.0f,     6.0f,   4800,           1.9953f },
        };
        // clang-format on
        for (const auto& c : cases)
        {
            // Idle (filter centre, no delay or reverb): the output is input x gain.
            CorvaneProcessor processor;
            Settings settings;
            settings.output = c.fromDb;
            apply (processor, settings);
            processor.prepareToPlay (c.sampleRate, 512);

            constexpr float level = 0.25f;
            constexpr int before = 512;
            Stereo audio ((size_t)(before + c.rampSamples + 512));
            std::fill (audio.left.begin(), audio.left.end(), level);
            std::fill (audio.right.begin(), audio.right.end(), level);
            process (processor, audio.left.data(), audio.right.data(), before, 512);
            setParameter (processor, "output", c.toDb);
            process (processor, audio.left.data() + before, audio.right.data() + before, audio.size() - before, 512);

            const auto from = juce::Decibels::decibelsToGain (c.fromDb);
            const auto to = juce::Decibels::decibelsToGain (c.toDb);
            const auto gainAt = [&] (int sample) { return audio.left[(size_t)(before + sample)] / level; };
            const auto steps = linearRamp (from, to, c.rampSamples, (size_t)c.rampSamples);
            const auto ramp = [&] (int sample) { return steps[(size_t)sample]; };
            const auto label = [&] (const char* what)
            { return testing::Message() << what << ", " << c.fromDb << " -> " << c.toDb << " dB at " << c.sampleRate; };

            EXPECT_NEAR (audio.left[(size_t)before - 1] / level, from, 1.0e-6) << label ("the block before the change");
            EXPECT_NEAR (gainAt (0), ramp (0), 1.0e-6) << label ("first ramp step");
            EXPECT_NEAR (gainAt (c.rampSamples / 2 - 1), ramp (c.rampSamples / 2 - 1), 1.0e-6) << label ("halfway");
            EXPECT_NEAR (gainAt (c.rampSamples - 2), ramp (c.rampSamples - 2), 1.0e-6)
                << label ("one step before the end");
            EXPECT_NEAR (gainAt (c.rampSamples - 1), c.expectedGain, 5.0e-5) << label ("end of the ramp");
            EXPECT_NEAR (gainAt (c.rampSamples + 511), c.expectedGain, 5.0e-5) << label ("after the ramp");
        }
    }

    struct RoomCase
    {
        const char* what;
        float reverbAfter;
        bool roomChanges;
    };

    TEST (OutputStage, ReverbRoomFollowsOnlyMovesOfMoreThanTwoThousandths)
    {
        // A repeat of the same settings is inaudible in the reverb, so what shows
        // is whether a small room-size move reaches it: while a tail rings with the
        // send silent, a change of "reverb" alters only the room size.
        const auto renderTail = [] (float reverbAfter)
        {
            CorvaneProcessor processor;
            Settings settings;
            settings.reverb = 0.5f;
            apply (processor, settings);
            processor.prepareToPlay (48000.0, 480);

            Stereo burst (4800);
            burst.left = noise (4800, 0.5f, 14);
            burst.right = noise (4800, 0.5f, 15);
            process (processor, burst, 480);
            // Long enough for the send's high-pass to settle to exactly 0.
            Stereo silence (9600);
            process (processor, silence, 480);

            setParameter (processor, "reverb", reverbAfter);
            Stereo tail (9600);
            process (processor, tail, 480);
            return tail.left;
        };

        const auto untouched = renderTail (0.5f);
        ASSERT_GT (peakOf (untouched, 9000, 9600), 1.0e-4f) << "fixture: the tail should still ring";
        // clang-format off
        const RoomCase cases[] = {
            //  what                                   reverb after   room size reaches the reverb
            { "same value again",                     0.5f,          false },
            { "0.504: room size +0.00168",            0.504f,        false },
            { "0.51: room size +0.0042",              0.51f,         true },
        };
        // clang-format on
        for (const auto& c : cases)
        {
            const auto tail = renderTail (c.reverbAfter);
            EXPECT_EQ (tail != untouched, c.roomChanges)
                << c.what << ": expected the tail " << (c.roomChanges ? "to change" : "to stay bit for bit the same");
        }
    }

    // The mono path, modelled from its parts: both slots carry the input, the
    // output is their mean, the reverb runs in mono on the mean of the two sends.
    std::vector<float> monoModel (const std::vector<float>& input, float amount, float delaySamples, float reverb,
                                  bool meanSend)
    {
        constexpr double sampleRate = 48000.0;
        PingPongDelay delay;
        delay.prepare (sampleRate);
        OnePole sendHighPass[2];
        for (auto& filter : sendHighPass)
            filter.setCutoff (1884.9557f, static_cast<float> (sampleRate));
        juce::Reverb room;
        room.setSampleRate (sampleRate);
        juce::Reverb::Parameters settings;
        settings.roomSize = 0.55f + 0.42f * reverb;
        settings.damping = 0.45f;
        settings.wetLevel = 0.6f;
        settings.dryLevel = 0.0f;
        settings.width = 1.0f;
        room.setParameters (settings);

        std::vector<float> output (input.size()), send (input.size());
        for (size_t n = 0; n < input.size(); ++n)
        {
            const auto taps = step (delay, input[n], input[n], amount, delaySamples);
            const auto sumLeft = input[n] + taps.left, sumRight = input[n] + taps.right;
            const auto sendLeft = sendHighPass[0].highPass (sumLeft) * reverb;
            const auto sendRight = sendHighPass[1].highPass (sumRight) * reverb;
            output[n] = (sumLeft + sumRight) * 0.5f;
            send[n] = meanSend ? (sendLeft + sendRight) * 0.5f : sendLeft;
        }
        room.processMono (send.data(), static_cast<int> (send.size()));
        for (size_t n = 0; n < input.size(); ++n)
            output[n] = softClip (output[n] + send[n]);
        return output;
    }

    TEST (OutputStage, MonoSendsTheMeanOfBothSlotsAndPublishesOnePeak)
    {
        constexpr float amount = 0.6f, reverb = 0.8f;
        CorvaneProcessor processor;
        useMonoLayout (processor);
        Settings settings;
        settings.delay = amount;
        settings.delayTime = 3;
        settings.reverb = reverb;
        apply (processor, settings);
        processor.prepareToPlay (48000.0, 512);

        // An impulse, so the two slots differ: the echo alternates between them.
        std::vector<float> input (24000);
        input[0] = 0.5f;
        auto audio = input;
        process (processor, audio.data(), nullptr, static_cast<int> (audio.size()), 512);

        const auto delaySamples = 60.0f / 124.0f * 0.25f * 48000.0f; // 1/16, no host tempo
        const auto mean = monoModel (input, amount, delaySamples, reverb, true);
        const auto leftOnly = monoModel (input, amount, delaySamples, reverb, false);
        auto largestError = 0.0f, largestLeftOnlyError = 0.0f;
        for (size_t n = 0; n < audio.size(); ++n)
        {
            largestError = std::max (largestError, std::abs (audio[n] - mean[n]));
            largestLeftOnlyError = std::max (largestLeftOnlyError, std::abs (audio[n] - leftOnly[n]));
        }
        EXPECT_LT (largestError, 1.0e-6f) << "against the mono model with the mean of both sends";
        EXPECT_GT (largestLeftOnlyError, 1.0e-4f) << "fixture: a left-only send should be told apart";

        EXPECT_FLOAT_EQ (processor.peakLeft.load(), peakOf (audio, 0, audio.size())) << "left peak";
        EXPECT_EQ (processor.peakRight.load(), processor.peakLeft.load()) << "mono: the right peak is the left one";
    }

    TEST (OutputStage, StereoPublishesThePeakOfEachChannel)
    {
        CorvaneProcessor processor;
        processor.prepareToPlay (48000.0, 512);
        Stereo audio (1024);
        audio.left = sine (1024, 1000.0, 48000.0, 0.5f);
        audio.right = sine (1024, 1000.0, 48000.0, 0.25f);
        process (processor, audio, 512);

        EXPECT_FLOAT_EQ (processor.peakLeft.load(), 0.5f) << "left peak";
        EXPECT_FLOAT_EQ (processor.peakRight.load(), 0.25f) << "right peak";
    }
} // namespace
