#include "EngineHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <tuple>

using namespace EngineHarness;

namespace
{
    // Every stage in use, so any difference in chunking or smoothing shows.
    Settings everyStageActive()
    {
        Settings settings;
        settings.filter = -0.35f;
        settings.resonance = 0.6f;
        settings.delay = 0.5f;
        settings.delayTime = 3;
        settings.reverb = 0.5f;
        settings.output = -3.0f;
        return settings;
    }

    // The first sample at which two signals differ, or -1.
    int firstDifference (const std::vector<float>& a, const std::vector<float>& b)
    {
        for (size_t n = 0; n < a.size(); ++n)
            if (a[n] != b[n])
                return static_cast<int> (n);
        return -1;
    }

    TEST (BlockDriver, OneLongBlockEqualsThePreparedSizeChunksAsSeparateBlocks)
    {
        CorvaneProcessor whole, split;
        for (auto* processor : {&whole, &split})
        {
            apply (*processor, everyStageActive());
            processor->prepareToPlay (48000.0, 512);
        }

        Stereo a (3 * 1300);
        a.left = noise (a.left.size(), 0.4f, 1);
        a.right = noise (a.right.size(), 0.4f, 2);
        auto b = a;

        process (whole, a, 1300);
        for (int start = 0; start < b.size(); start += 1300)
            for (const auto& [offset, size] : {std::pair{0, 512}, {512, 512}, {1024, 276}})
                process (split, b.left.data() + start + offset, b.right.data() + start + offset, size, size);

        EXPECT_EQ (firstDifference (a.left, b.left), -1) << "left: first sample where 1300 differs from 512+512+276";
        EXPECT_EQ (firstDifference (a.right, b.right), -1) << "right: first sample where 1300 differs from 512+512+276";
    }

    TEST (BlockDriver, PreparedBlockSizeZeroRendersChunksOfOneSample)
    {
        // The clipper's engagement is decided per chunk: with one-sample chunks a
        // loud signal stays unclipped up to the very sample the first echo arrives.
        // A host block of one sample is rendered as one chunk whatever was prepared.
        const auto render = [] (int preparedBlockSize, int hostBlockSize)
        {
            CorvaneProcessor processor;
            Settings settings;
            settings.delayTime = 3;
            apply (processor, settings);
            processor.prepareToPlay (48000.0, preparedBlockSize);
            setParameter (processor, "delay", 1.0f);

            Stereo audio (8000);
            audio.left = sine (audio.left.size(), 1000.0, 48000.0, 0.9f);
            audio.right = audio.left;
            process (processor, audio, hostBlockSize);
            return audio.left;
        };

        const auto zero = render (0, 8000);
        EXPECT_EQ (firstDifference (zero, render (512, 1)), -1)
            << "prepared for 0 samples, one 8000-sample block should render like blocks of 1 sample";
        EXPECT_NE (firstDifference (zero, render (512, 8000)), -1)
            << "fixture: the material should reveal the chunk size";
    }

    TEST (BlockDriver, EmptyBlockChangesNothing)
    {
        CorvaneProcessor processor;
        FixedTempoPlayHead playHead (90.0);
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (48000.0, 512);

        juce::AudioBuffer<float> empty (2, 0);
        juce::MidiBuffer midi;
        processor.processBlock (empty, midi);

        EXPECT_EQ (processor.hostBpm.load(), 124.0f) << "a 0-sample block should not follow the tempo";
    }

    // A host may disable the output bus; this processor's layout check alone refuses that.
    class OutputlessProcessor : public CorvaneProcessor
    {
    public:
        bool isBusesLayoutSupported (const BusesLayout&) const override { return true; }
    };

    TEST (BlockDriver, ProcessorWithoutOutputChannelsChangesNothing)
    {
        OutputlessProcessor processor;
        ASSERT_TRUE (processor.getBus (false, 0)->enable (false));
        ASSERT_EQ (processor.getTotalNumOutputChannels(), 0);
        FixedTempoPlayHead playHead (90.0);
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (48000.0, 512);

        Stereo audio (512);
        audio.left = noise (512, 0.5f, 3);
        audio.right = noise (512, 0.5f, 4);
        const auto input = audio;
        process (processor, audio, 512);

        EXPECT_EQ (firstDifference (audio.left, input.left), -1) << "left changed";
        EXPECT_EQ (firstDifference (audio.right, input.right), -1) << "right changed";
        EXPECT_EQ (processor.hostBpm.load(), 124.0f) << "the tempo should not be followed";
    }

    TEST (BlockDriver, BlockBeforePrepareLeavesTheSamplesAlone)
    {
        CorvaneProcessor processor;
        apply (processor, everyStageActive());
        FixedTempoPlayHead playHead (90.0);
        processor.setPlayHead (&playHead);

        Stereo audio (256);
        audio.left = noise (256, 0.5f, 5);
        audio.right = noise (256, 0.5f, 6);
        const auto input = audio;
        process (processor, audio, 256);

        EXPECT_EQ (firstDifference (audio.left, input.left), -1) << "left changed";
        EXPECT_EQ (firstDifference (audio.right, input.right), -1) << "right changed";
        EXPECT_EQ (processor.hostBpm.load(), 90.0f) << "the tempo is still followed";
    }

    struct TempoCase
    {
        const char* what;
        std::optional<double> firstTempo, secondTempo;
        bool withPlayHead;
        float expectedBpm;
    };

    TEST (BlockDriver, TempoIsLimitedAndKeptWhenTheHostStopsReportingIt)
    {
        // clang-format off
        const TempoCase cases[] = {
            //  what                            first  second        play head  stored
            { "no play head",                  {},    {},           false,     124.0f },
            { "play head without a tempo",     {},    {},           true,      124.0f },
            { "120 BPM",                       120.0, 120.0,        true,      120.0f },
            { "400 BPM",                       400.0, 400.0,        true,      300.0f },
            { "10 BPM",                        10.0,  10.0,         true,       20.0f },
            { "90 BPM, then no tempo",         90.0,  std::nullopt, true,       90.0f },
        };
        // clang-format on
        for (const auto& c : cases)
        {
            CorvaneProcessor processor;
            FixedTempoPlayHead playHead (c.firstTempo);
            if (c.withPlayHead)
                processor.setPlayHead (&playHead);
            processor.prepareToPlay (48000.0, 64);

            Stereo silence (128);
            process (processor, silence.left.data(), silence.right.data(), 64, 64);
            playHead.bpm = c.secondTempo;
            process (processor, silence.left.data() + 64, silence.right.data() + 64, 64, 64);

            EXPECT_EQ (processor.hostBpm.load(), c.expectedBpm) << c.what;
        }
    }

    struct DelayTimeCase
    {
        const char* what;
        double sampleRate;
        std::optional<double> tempo;
        int delayTime;
        double expectedSamples;
    };

    // Where the first echo of an impulse lands, as the centroid of the left output
    // around the expected position (the read head interpolates between two samples).
    double firstEchoPosition (const DelayTimeCase& c)
    {
        CorvaneProcessor processor;
        Settings settings;
        settings.delay = 1.0f;
        settings.delayTime = c.delayTime;
        apply (processor, settings);
        FixedTempoPlayHead playHead (c.tempo);
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (c.sampleRate, 512);

        // Silence first, so a delay time set by the host tempo has finished its glide.
        const auto preRoll = static_cast<int> (c.sampleRate * 0.31);
        const auto echoAt = static_cast<int> (c.expectedSamples);
        Stereo audio (static_cast<size_t> (preRoll + echoAt + 16));
        audio.left[(size_t)preRoll] = audio.right[(size_t)preRoll] = 0.5f;
        process (processor, audio, 512);

        double weighted = 0.0, total = 0.0;
        for (auto n = echoAt - 4; n <= echoAt + 4; ++n)
        {
            const double height = audio.left[(size_t)(preRoll + n)];
            weighted += n * height;
            total += height;
        }
        return weighted / total;
    }

    TEST (BlockDriver, DelayTimeFollowsTheDivisionAndTheTempo)
    {
        // clang-format off
        const DelayTimeCase cases[] = {
            //  what                            rate    tempo  index  expected samples
            { "no tempo, 1/4, 48 kHz",         48000,  {},     0,     60.0 / 124.0 * 48000.0 },  // 23225.8
            { "no tempo, 1/16, 44.1 kHz",      44100,  {},     3,     60.0 / 124.0 * 0.25 * 44100.0 },
            { "120 BPM, 1/4",                  48000,  120.0,  0,     24000.0 },
            { "120 BPM, 1/8 D",                48000,  120.0,  1,     18000.0 },
            { "120 BPM, 1/8",                  48000,  120.0,  2,     12000.0 },
            { "120 BPM, 1/16",                 48000,  120.0,  3,      6000.0 },
            { "20 BPM (slowest), 1/4",         48000,  20.0,   0,    144000.0 },
        };
        // clang-format on
        for (const auto& c : cases)
            EXPECT_NEAR (firstEchoPosition (c), c.expectedSamples, 0.01) << c.what;
    }

    struct GlideCase
    {
        const char* what;
        int delayTimeBefore, delayTimeAfter;
        double tempoBefore, tempoAfter;
        float samplesBefore, samplesAfter;
    };

    TEST (BlockDriver, DelayTimeGlidesOverPointThreeSeconds)
    {
        constexpr double sampleRate = 48000.0;
        constexpr int rampSamples = 14400; // 0.3 s
        constexpr int blockSize = 480;
        constexpr float amount = 0.5f, impulse = 0.25f;

        // clang-format off
        const GlideCase cases[] = {
            //  what                               index before/after  tempo before/after  samples before/after
            { "delay time 1/4 -> 1/8 D, 120 BPM",   0, 1,              120.0, 120.0,        24000.0f, 18000.0f },
            { "tempo 120 -> 96 BPM, 1/4",           0, 0,              120.0,  96.0,        24000.0f, 30000.0f },
        };
        // clang-format on
        for (const auto& c : cases)
        {
            CorvaneProcessor processor;
            Settings settings;
            settings.delay = amount;
            settings.delayTime = c.delayTimeBefore;
            apply (processor, settings);
            FixedTempoPlayHead playHead (c.tempoBefore);
            processor.setPlayHead (&playHead);
            processor.prepareToPlay (sampleRate, blockSize);

            // A train of impulses, then the change at `changeAt`; the left output
            // from there on holds only the first echoes of the train.
            constexpr int preRoll = 15360, changeAt = preRoll + 26400, window = 20000;
            std::vector<int> impulses;
            for (auto at = preRoll + 500; at < changeAt; at += 1000)
                impulses.push_back (at);

            Stereo audio (changeAt + window);
            for (auto at : impulses)
                audio.left[(size_t)at] = audio.right[(size_t)at] = impulse;
            process (processor, audio.left.data(), audio.right.data(), changeAt, blockSize);
            setParameter (processor, "delayTime", static_cast<float> (c.delayTimeAfter));
            playHead.bpm = c.tempoAfter;
            process (processor, audio.left.data() + changeAt, audio.right.data() + changeAt, window, blockSize);

            // The read head is `delay` behind the write head; the delay moves in
            // equal steps over the ramp, one step per sample from the change on.
            const auto delay = linearRamp<double> (c.samplesBefore, c.samplesAfter, rampSamples, window);
            for (int n = changeAt; n < changeAt + window; ++n)
            {
                const auto readPosition = n - delay[(size_t)(n - changeAt)];
                auto expected = 0.0;
                for (auto at : impulses)
                    expected += amount * impulse * std::max (0.0, 1.0 - std::abs (readPosition - at));
                ASSERT_NEAR (audio.left[(size_t)n], expected, 0.002)
                    << c.what << ": " << n - changeAt << " samples after the change";
            }
        }
    }

    // A float ramp over tens of thousands of samples gathers rounding on every step
    // and snaps to its target at the end: a jump of the read head, heard as a click.
    // The left input is silent and the right one a slow linear ramp, so until the
    // first feedback comes round the left output is the ramp read at the read head:
    // it shows the read position itself, sample by sample.
    TEST (BlockDriver, DelayTimeGlideMovesTheReadHeadInEvenStepsToItsEnd)
    {
        constexpr double rampSeconds = 0.3;
        // Steps are measured over strides of 16 samples: the read position is a float
        // near half a million samples at 384 kHz, on a grid of 1/32 sample.
        constexpr int stride = 16;
        constexpr double tolerance = 0.03;

        for (const auto sampleRate : {48000.0, 96000.0, 384000.0})
        {
            const auto scale = sampleRate / 48000.0;
            const auto changeAt = static_cast<int> (50000 * scale);
            const auto rampSamples = static_cast<int> (rampSeconds * sampleRate);
            const auto total = changeAt + rampSamples + 4 * stride;

            CorvaneProcessor processor;
            Settings settings;
            settings.delay = 1.0f;
            settings.delayTime = 0;
            apply (processor, settings);
            FixedTempoPlayHead playHead (120.0);
            processor.setPlayHead (&playHead);
            processor.prepareToPlay (sampleRate, 512);

            // The left line takes half the sum of both inputs.
            const auto slope = 0.2 / total;
            Stereo audio ((size_t)total);
            for (int n = 0; n < total; ++n)
                audio.right[(size_t)n] = static_cast<float> (2.0 * slope * n);

            process (processor, audio.left.data(), audio.right.data(), changeAt, 512);
            playHead.bpm = 60.0;
            process (processor, audio.left.data() + changeAt, audio.right.data() + changeAt, total - changeAt, 512);

            const auto readPosition = [&] (int n) { return audio.left[(size_t)n] / slope; };
            // 1/4 at 120 BPM is 24000 samples at 48 kHz, at 60 BPM 48000; the read head
            // runs one sample per sample less the growth of the delay.
            const auto glideStep = stride * (1.0 - 24000.0 * scale / rampSamples);
            const auto lastGlideSample = changeAt + rampSamples - 1;

            double worst = 0.0;
            int worstAt = -1;
            for (int n = changeAt; n <= lastGlideSample + 2 * stride; ++n)
            {
                const auto endsInGlide = n + stride <= lastGlideSample;
                const auto startsAfterGlide = n >= lastGlideSample;
                if (!endsInGlide && !startsAfterGlide)
                    continue;
                const auto expected = endsInGlide ? glideStep : static_cast<double> (stride);
                const auto error = std::abs ((readPosition (n + stride) - readPosition (n)) / expected - 1.0);
                if (error > worst)
                    std::tie (worst, worstAt) = std::pair (error, n - changeAt);
            }
            EXPECT_LE (worst, tolerance) << sampleRate << " Hz: the read head's step over " << stride
                                         << " samples is off by " << 100.0 * worst << " % at " << worstAt
                                         << " samples after the change (the glide lasts " << rampSamples << ")";
        }
    }

    struct RampCase
    {
        double sampleRate;
        int rampSamples;
    };

    TEST (BlockDriver, ParameterChangeTakesEffectFromTheNextBlockThenRamps)
    {
        // The filter's crossfade reaches the exact centre on the ramp's last step;
        // from that sample on the output is the input bit for bit.
        // clang-format off
        const RampCase cases[] = {
            //  rate     samples of the 0.04 s ramp
            { 44100.0,   1764 },
            { 48000.0,   1920 },
            { 96000.0,   3840 },
        };
        // clang-format on
        for (const auto& c : cases)
        {
            CorvaneProcessor processor;
            Settings settings;
            settings.filter = -0.05f;
            apply (processor, settings);
            processor.prepareToPlay (c.sampleRate, 512);

            constexpr int before = 1024;
            const auto input = noise ((size_t)(before + 2 * c.rampSamples), 0.3f, 7);
            auto left = input, right = input;
            process (processor, left.data(), right.data(), before, 512);
            setParameter (processor, "filter", 0.0f);
            process (processor, left.data() + before, right.data() + before, 2 * c.rampSamples, 512);

            auto firstExact = static_cast<int> (input.size());
            while (firstExact > 0 && left[(size_t)firstExact - 1] == input[(size_t)firstExact - 1])
                --firstExact;
            EXPECT_EQ (firstExact - before, c.rampSamples - 1)
                << "at " << c.sampleRate << " Hz: first sample after the change from which output equals input";
        }
    }

    TEST (BlockDriver, ResetSilencesTheTailsButLetsTheControlsRampOn)
    {
        // `tails` hears loud input, `quiet` only silence, both under the same
        // parameter moves; after tails' reset the two must be indistinguishable.
        CorvaneProcessor tails, quiet;
        for (auto* processor : {&tails, &quiet})
        {
            apply (*processor, everyStageActive());
            processor->prepareToPlay (48000.0, 256);
        }

        Stereo loud (4800);
        loud.left = noise (4800, 0.5f, 8);
        loud.right = noise (4800, 0.5f, 9);
        Stereo silence (4800);
        process (tails, loud, 256);
        process (quiet, silence, 256);

        auto moved = everyStageActive();
        moved.filter = 0.2f;
        moved.delay = 0.3f;
        moved.reverb = 0.8f;
        moved.output = 0.0f;
        Stereo tailsRinging (1024), quietStill (1024);
        for (auto* processor : {&tails, &quiet})
            apply (*processor, moved);
        process (tails, tailsRinging, 256);
        process (quiet, quietStill, 256);
        const auto ringing = juce::FloatVectorOperations::findMinAndMax (tailsRinging.left.data(), 1024);
        ASSERT_GT (std::max (-ringing.getStart(), ringing.getEnd()), 1.0e-3f)
            << "fixture: the tails should ring before the reset";

        tails.reset();

        Stereo a (9600), b (9600);
        a.left = b.left = noise (9600, 0.3f, 10);
        a.right = b.right = noise (9600, 0.3f, 11);
        std::fill_n (a.left.begin(), 480, 0.0f);
        std::fill_n (a.right.begin(), 480, 0.0f);
        std::fill_n (b.left.begin(), 480, 0.0f);
        std::fill_n (b.right.begin(), 480, 0.0f);
        process (tails, a, 256);
        process (quiet, b, 256);

        EXPECT_EQ (juce::FloatVectorOperations::findMinAndMax (a.left.data(), 480), juce::Range<float> (0.0f, 0.0f))
            << "after the reset silence should give silence";
        EXPECT_EQ (firstDifference (a.left, b.left), -1) << "left differs from the processor that never rang";
        EXPECT_EQ (firstDifference (a.right, b.right), -1) << "right differs from the processor that never rang";
    }
} // namespace
