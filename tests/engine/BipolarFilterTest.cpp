#include "dsp/BipolarFilter.h"
#include "EngineHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

using namespace EngineHarness;

namespace
{
    // The filter stage's steady-state response at `frequency`, worked out in double
    // from its laws: bilinear transform prewarped at the limited cutoff, two
    // sections (Butterworth first, resonant second), compensation, and the
    // crossfade with the dry signal near the centre.
    double designResponseDb (double frequency, double sampleRate, double position, double resonance)
    {
        const auto pi = juce::MathConstants<double>::pi;
        const auto highPass = position > 0.0;
        const auto distance = std::abs (position);
        const auto cutoff = highPass ? 20.0 * std::pow (500.0, distance) : 20000.0 * std::pow (0.005, distance);
        const auto mix = std::min (distance / 0.05, 1.0);
        const auto secondQuality = 1.3066 * std::exp2 (3.0 * resonance);
        const auto g = std::tan (std::min (0.45 * sampleRate, cutoff) * pi / sampleRate);
        const auto omega = std::tan (pi * frequency / sampleRate) / g;

        const auto section = [&] (double damping)
        {
            const std::complex<double> denominator{1.0 - omega * omega, damping * omega};
            return highPass ? -omega * omega / denominator : 1.0 / denominator;
        };
        const auto compensation = std::pow (secondQuality / 1.3066, -0.35);
        const auto filtered = compensation * section (1.8477458) * section (1.0 / secondQuality);
        return toDecibels (std::abs ((1.0 - mix) + mix * filtered));
    }

    struct ResponseCase
    {
        const char* what;
        double sampleRate;
        float filter;
        float resonance;
        double frequency;
        double expectedDb;
        double toleranceDb;
    };

    std::ostream& operator<< (std::ostream& stream, const ResponseCase& c) { return stream << c.what; }

    // Renders a sine through the whole engine (delay and reverb off, output 0 dB)
    // and returns the settled output level relative to the input, in dB.
    double renderedResponseDb (const ResponseCase& c, double& designDb)
    {
        // 0.2 keeps the +8.8 dB resonant peak below the soft clipper's knee (0.7).
        constexpr float amplitude = 0.2f;
        CorvaneProcessor processor;
        Settings settings;
        settings.filter = c.filter;
        settings.resonance = c.resonance;
        apply (processor, settings);
        processor.prepareToPlay (c.sampleRate, 512);

        // The position the engine really holds after the host's normalisation.
        designDb = designResponseDb (c.frequency, c.sampleRate, rawParameter (processor, "filter"),
                                     rawParameter (processor, "resonance"));

        const auto settle = static_cast<size_t> (c.sampleRate);
        auto left = sine (settle + settle / 2, c.frequency, c.sampleRate, amplitude);
        auto right = left;
        process (processor, left.data(), right.data(), static_cast<int> (left.size()), 512);
        return toDecibels (sineAmplitude (left, settle, c.frequency, c.sampleRate) / amplitude);
    }

    class FilterResponse : public ::testing::TestWithParam<ResponseCase>
    {
    };

    TEST_P (FilterResponse, RenderedOutputFollowsTheDesignResponse)
    {
        const auto& c = GetParam();
        double designDb = 0.0;
        const auto measuredDb = renderedResponseDb (c, designDb);

        // Float coefficients against the double formula: a few thousandths of a dB.
        EXPECT_NEAR (measuredDb, designDb, 0.005) << c.what << " at " << c.frequency << " Hz: response formula gives "
                                                  << designDb << " dB, rendered " << measuredDb << " dB";
        EXPECT_NEAR (measuredDb, c.expectedDb, c.toleranceDb)
            << c.what << " at " << c.frequency << " Hz: expected " << c.expectedDb << " dB, rendered " << measuredDb
            << " dB";
    }

    // clang-format off
    INSTANTIATE_TEST_SUITE_P (Filter, FilterResponse, ::testing::Values (
        //            what                                 rate    filter  res  frequency  expected dB  tolerance
        ResponseCase { "low-pass end, pass band",          48000, -1.0f,   0.0f,     50.0,     -0.017,  0.005 },
        ResponseCase { "low-pass end, at cutoff",          48000, -1.0f,   0.0f,    100.0,     -3.01,   0.005 },
        ResponseCase { "low-pass end, 1 octave above",     48000, -1.0f,   0.0f,    200.0,    -24.10,   0.01 },
        ResponseCase { "low-pass end, 2 octaves above",    48000, -1.0f,   0.0f,    400.0,    -48.17,   0.01 },
        ResponseCase { "low-pass end, 3 octaves above",    48000, -1.0f,   0.0f,    800.0,    -72.28,   0.01 },
        ResponseCase { "high-pass end, pass band",         48000,  1.0f,   0.0f,  20000.0,      0.0,    0.005 },
        ResponseCase { "high-pass end, at cutoff",         48000,  1.0f,   0.0f,  10000.0,     -3.01,   0.005 },
        ResponseCase { "high-pass end, 1 octave below",    48000,  1.0f,   0.0f,   5000.0,    -28.34,   0.01 },
        ResponseCase { "high-pass end, 2 octaves below",   48000,  1.0f,   0.0f,   2500.0,    -53.38,   0.01 },
        ResponseCase { "resonance 1, peak",                48000, -1.0f,   1.0f,     99.5,      8.77,   0.01 },
        ResponseCase { "resonance 1, pass band",           48000, -1.0f,   1.0f,     25.0,     -6.15,   0.01 },
        ResponseCase { "crossfade, low-pass side, cutoff", 48000, -0.025f, 0.0f,  17518.8,    -16.69,   0.02 },
        ResponseCase { "crossfade, high-pass side, cutoff",48000,  0.025f, 0.0f,     23.3617, -16.69,   0.02 },
        // Near the centre at 44.1 kHz the 19894 Hz cutoff is held at 0.45 x 44100 =
        // 19845 Hz; unheld it would read -0.1481 and -0.2475 dB here.
        ResponseCase { "44.1 kHz ceiling, 18 kHz",         44100, -0.001f, 0.0f,  18000.0,     -0.1546, 0.001 },
        ResponseCase { "44.1 kHz ceiling, 19 kHz",         44100, -0.001f, 0.0f,  19000.0,     -0.2561, 0.001 }));
    // clang-format on

    TEST (BipolarFilter, ExactCentrePassesInputBitForBitWhileTheStatesFollow)
    {
        constexpr float sampleRate = 48000.0f;
        const auto input = sine (5280, 200.0, sampleRate, 0.5f);
        constexpr size_t history = 4860; // ends on a crest of the sine

        // A hair off the centre the sections are surely in use, with the centre's
        // coefficients, while the output still rounds to the input.
        BipolarFilter centred, engaged, fresh;
        centred.updateCoefficients (0.0f, 0.25f, sampleRate);
        engaged.updateCoefficients (-1.0e-20f, 0.25f, sampleRate);
        for (size_t n = 0; n < history; ++n)
        {
            auto left = input[n], right = -input[n];
            filterInPlace (centred, left, right);
            ASSERT_EQ (left, input[n]) << "left differs from the input at sample " << n;
            ASSERT_EQ (right, -input[n]) << "right differs from the input at sample " << n;
            auto engagedLeft = input[n], engagedRight = -input[n];
            filterInPlace (engaged, engagedLeft, engagedRight);
        }

        // Moved off the centre, the centred filter carries on exactly like the one
        // that was filtering all along; one without that history does not.
        for (auto* filter : {&centred, &engaged, &fresh})
            filter->updateCoefficients (-0.5f, 0.25f, sampleRate);
        auto largestFreshDifference = 0.0f;
        for (auto n = history; n < input.size(); ++n)
        {
            auto a = input[n], aRight = -input[n];
            auto e = input[n], eRight = -input[n];
            auto f = input[n], fRight = -input[n];
            filterInPlace (centred, a, aRight);
            filterInPlace (engaged, e, eRight);
            filterInPlace (fresh, f, fRight);
            ASSERT_EQ (a, e) << "left, " << n - history << " samples after leaving the centre";
            ASSERT_EQ (aRight, eRight) << "right, " << n - history << " samples after leaving the centre";
            largestFreshDifference = std::max (largestFreshDifference, std::abs (f - e));
        }
        EXPECT_GT (largestFreshDifference, 0.01f) << "fixture: the history should matter after leaving the centre";
    }

    TEST (BipolarFilter, TapSwitchAtTheCentreIsClickFree)
    {
        constexpr double sampleRate = 48000.0;
        constexpr float amplitude = 0.3f;
        constexpr int rampSamples = 1920; // 0.04 s at 48 kHz

        CorvaneProcessor processor;
        Settings settings;
        settings.filter = -1.0f;
        apply (processor, settings);
        processor.prepareToPlay (sampleRate, 512);

        const auto input = sine (4 * 4800, 1000.0, sampleRate, amplitude);
        auto left = input, right = input;
        process (processor, left.data(), right.data(), 4800, 512);
        setParameter (processor, "filter", 1.0f);
        process (processor, left.data() + 4800, right.data() + 4800, static_cast<int> (input.size()) - 4800, 512);

        // The sample at which the smoothed position first turns positive.
        const auto position = linearRamp (-1.0f, 1.0f, rampSamples, rampSamples);
        const auto switchAt = 4800 + static_cast<int> (std::find_if (position.begin(), position.end(),
                                                                     [] (float c) { return c > 0.0f; }) -
                                                       position.begin());

        // Either side of the switch the mix is about 1 %, so the output may wander
        // from the input by about that much of the amplitude, and no more.
        for (int n = switchAt - 4; n <= switchAt + 4; ++n)
        {
            EXPECT_NEAR (left[(size_t)n], input[(size_t)n], 0.02f * amplitude)
                << "sample " << n - switchAt << " from the low-pass/high-pass switch";
            const auto outputStep = std::abs (left[(size_t)n] - left[(size_t)n - 1]);
            const auto inputStep = std::abs (input[(size_t)n] - input[(size_t)n - 1]);
            EXPECT_NEAR (outputStep, inputStep, 0.02f * amplitude)
                << "sample-to-sample step " << n - switchAt << " from the switch: input moved " << inputStep
                << ", output " << outputStep;
        }
    }
} // namespace
