#include "dsp/PingPongDelay.h"
#include "EngineHarness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace EngineHarness;

namespace
{
    // One pass through the loop filters (250 Hz high-pass, then 5500 Hz low-pass)
    // seen by the first sample of an echo: the high-pass keeps (1 - its
    // coefficient), the low-pass passes its coefficient.
    double firstSampleThroughLoopFilters (double sampleRate)
    {
        const auto pi = juce::MathConstants<double>::pi;
        const auto highPass = 1.0 - std::exp (-2.0 * pi * 250.0 / sampleRate);
        const auto lowPass = 1.0 - std::exp (-2.0 * pi * 5500.0 / sampleRate);
        return (1.0 - highPass) * lowPass;
    }

    struct Echo
    {
        const char* what;
        int at;
        double left, right;
    };

    TEST (PingPongDelay, ImpulseEchoesAlternateAndDarken)
    {
        constexpr double sampleRate = 48000.0;
        constexpr int d = 4800; // long enough for the loop filters' tails to die out between echoes
        constexpr float amount = 0.6f;
        constexpr double feedback = 0.25 + 0.5 * amount;
        const auto pass = firstSampleThroughLoopFilters (sampleRate);

        PingPongDelay delay;
        delay.prepare (sampleRate);
        std::vector<Taps> taps;
        for (int n = 0; n <= 4 * d; ++n)
        {
            const auto in = n == 0 ? 1.0f : 0.0f;
            taps.push_back (step (delay, in, in, amount, static_cast<float> (d)));
        }

        // clang-format off
        const Echo echoes[] = {
            //  what            sample   left                                  right
            { "dry",            0,       0.0,                                  0.0 },
            { "first echo",     d,       amount,                               0.0 },
            { "second echo",    2 * d,   0.0,                                  feedback * pass * amount },
            { "third echo",     3 * d,   feedback * feedback * pass * pass * amount, 0.0 },
            { "fourth echo",    4 * d,   0.0,                                  std::pow (feedback * pass, 3) * amount },
        };
        // clang-format on
        for (const auto& echo : echoes)
        {
            const auto& tap = taps[(size_t)echo.at];
            EXPECT_NEAR (tap.left, echo.left, 1.0e-6) << echo.what << ", left tap";
            EXPECT_NEAR (tap.right, echo.right, 1.0e-6) << echo.what << ", right tap";
        }
    }

    TEST (PingPongDelay, OneSampleDelayReturnsThePreviousSample)
    {
        // At amount 1 the line takes the input at its own height; the loop holds
        // nothing yet.
        PingPongDelay delay;
        delay.prepare (48000.0);
        EXPECT_EQ (step (delay, 0.7f, 0.7f, 1.0f, 1.0f).left, 0.0f) << "tap while the impulse is written";
        EXPECT_EQ (step (delay, 0.0f, 0.0f, 1.0f, 1.0f).left, 0.7f) << "tap one sample later";
    }

    TEST (PingPongDelay, MonoEchoesComeAtHalfHeight)
    {
        constexpr double sampleRate = 48000.0;
        constexpr float amount = 0.6f, impulse = 0.5f;
        constexpr int d = 6000; // 1/16 at 120 BPM
        const auto feedback = 0.25 + 0.5 * amount;
        const auto pass = firstSampleThroughLoopFilters (sampleRate);

        CorvaneProcessor processor;
        useMonoLayout (processor);
        Settings settings;
        settings.delay = amount;
        settings.delayTime = 3;
        apply (processor, settings);
        FixedTempoPlayHead playHead (120.0);
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (sampleRate, 512);

        // Silence while the delay glides from the 124 BPM default to the host's tempo.
        constexpr int preRoll = 15000;
        std::vector<float> audio (preRoll + 2 * d + 1);
        audio[preRoll] = impulse;
        process (processor, audio.data(), nullptr, static_cast<int> (audio.size()), 512);

        // clang-format off
        const Echo echoes[] = {
            //  what            sample  output (the mean of the two slots)
            { "dry",            0,      impulse,                                 0.0 },
            { "first echo",     d,      impulse * amount / 2.0,                  0.0 },
            { "second echo",    2 * d,  impulse * feedback * pass * amount / 2.0, 0.0 },
        };
        // clang-format on
        for (const auto& echo : echoes)
            EXPECT_NEAR (audio[(size_t)(preRoll + echo.at)], echo.left, 1.0e-6) << echo.what;
    }

    struct LengthCase
    {
        double sampleRate;
        int expectedLength;
    };

    TEST (PingPongDelay, LinesHoldFourSecondsAndFourSpareSamples)
    {
        // clang-format off
        const LengthCase cases[] = {
            //  rate       line length
            { 44100.0,     176404 },
            { 48000.0,     192004 },
            { 96000.0,     384004 },
        };
        // clang-format on
        for (const auto& c : cases)
        {
            PingPongDelay delay;
            delay.prepare (c.sampleRate);
            EXPECT_EQ (static_cast<int> (delay.maxDelaySamples()) + 4, c.expectedLength) << "at " << c.sampleRate;
        }
    }

    TEST (PingPongDelay, ReadPositionAHairBelowZeroWrapsToTheLineStart)
    {
        constexpr int writeAt = 10;
        PingPongDelay delay;
        delay.prepare (48000.0);

        // An impulse into the left line at position 0, then silence up to writeAt,
        // read from far back so the loop stays empty.
        step (delay, 1.0f, 1.0f, 1.0f, 1000.0f);
        for (int n = 1; n < writeAt; ++n)
            step (delay, 0.0f, 0.0f, 1.0f, 1000.0f);

        // 10 - 10.001 is about -0.001; added to the 192004-sample length it rounds to
        // exactly 192004, one past the last sample: the read must land on sample 0.
        const auto taps = step (delay, 0.0f, 0.0f, 1.0f, static_cast<float> (writeAt) + 0.001f);
        EXPECT_EQ (taps.left, 1.0f) << "the left line's first sample (the impulse)";
        EXPECT_EQ (taps.right, 0.0f) << "the right line's first sample";
    }

    TEST (PingPongDelay, ResetEmptiesLinesAndLoopSoEchoesWaitForNewInput)
    {
        constexpr int d = 300;
        const auto before = noise (2000, 0.5f, 12);
        const auto after = noise (1000, 0.5f, 13);

        PingPongDelay used, fresh;
        used.prepare (48000.0);
        fresh.prepare (48000.0);
        for (auto x : before)
            step (used, x, -x, 0.8f, static_cast<float> (d));
        used.reset();

        for (size_t n = 0; n < after.size(); ++n)
        {
            const auto a = step (used, after[n], -after[n], 0.8f, static_cast<float> (d));
            const auto b = step (fresh, after[n], -after[n], 0.8f, static_cast<float> (d));
            if (n < d)
            {
                ASSERT_EQ (a.left, 0.0f) << "left tap " << n << " samples after the reset";
            }
            ASSERT_EQ (a.left, b.left) << "left tap " << n << " samples after the reset, against a fresh delay";
            ASSERT_EQ (a.right, b.right) << "right tap " << n << " samples after the reset, against a fresh delay";
        }
    }
} // namespace
