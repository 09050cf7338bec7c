#include "EngineHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

using namespace EngineHarness;

namespace
{
    struct LayoutCase
    {
        const char* what;
        bool mono;
    };

    // A host can hand over a NaN or an infinity; inside the filter, the feedback
    // lines or the reverb one such sample would poison every later block. The
    // engine takes such a sample as silence: the output must be bit for bit that
    // of the same signal with zeros in those places.
    TEST (NonFiniteInput, IsTakenAsSilence)
    {
        // clang-format off
        const LayoutCase cases[] = {
            //  what       mono
            { "stereo",    false },
            { "mono",      true },
        };
        // clang-format on
        const float poisons[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity()};

        for (const auto& c : cases)
        {
            Stereo clean (9600);
            clean.left = noise (9600, 0.4f, 16);
            clean.right = noise (9600, 0.4f, 17);
            auto poisoned = clean;
            for (size_t n = 97, k = 0; n < clean.left.size(); n += 97, ++k)
            {
                clean.left[n] = clean.right[n + 1] = 0.0f;
                poisoned.left[n] = poisons[k % 3];
                poisoned.right[n + 1] = poisons[(k + 1) % 3];
            }

            const auto render = [&] (Stereo audio)
            {
                CorvaneProcessor processor;
                if (c.mono)
                    useMonoLayout (processor);
                Settings settings;
                settings.filter = 0.4f;
                settings.resonance = 0.7f;
                settings.delay = 0.6f;
                settings.delayTime = 3;
                settings.reverb = 0.6f;
                apply (processor, settings);
                processor.prepareToPlay (48000.0, 512);
                process (processor, audio.left.data(), c.mono ? nullptr : audio.right.data(), audio.size(), 512);
                return audio;
            };

            const auto expected = render (clean);
            const auto guarded = render (poisoned);
            for (size_t n = 0; n < expected.left.size(); ++n)
            {
                ASSERT_TRUE (std::isfinite (guarded.left[n])) << c.what << ": left sample " << n << " is not finite";
                ASSERT_EQ (guarded.left[n], expected.left[n]) << c.what << ": left sample " << n;
                if (!c.mono)
                {
                    ASSERT_TRUE (std::isfinite (guarded.right[n])) << c.what << ": right sample " << n;
                    ASSERT_EQ (guarded.right[n], expected.right[n]) << c.what << ": right sample " << n;
                }
            }
        }
    }

    // A finite sample near the float limit overflows the filter's and the reverb's
    // first sums into infinities, and from there NaN fills every state for good.
    // The engine limits its input to +-1000 (+60 dBFS) and leaves everything within
    // that alone: with every stage at rest the output is the input, bit for bit.
    TEST (HugeInput, IsLimitedTo60DecibelsAboveFullScale)
    {
        struct Case
        {
            float in, out;
        };
        // clang-format off
        const Case cases[] = {
            //  in                                     out
            { 0.25f,                                   0.25f },
            { 999.9f,                                  999.9f },
            { -1000.0f,                                -1000.0f },
            { 1000.5f,                                 1000.0f },
            { 1.0e38f,                                 1000.0f },
            { -3.0e38f,                                -1000.0f },
            { std::numeric_limits<float>::max(),       1000.0f },
            { std::numeric_limits<float>::lowest(),    -1000.0f },
        };
        // clang-format on

        CorvaneProcessor processor;
        apply (processor, Settings{});
        processor.prepareToPlay (48000.0, 64);
        Stereo audio (std::size (cases));
        for (size_t n = 0; n < std::size (cases); ++n)
            audio.left[n] = audio.right[n] = cases[n].in;
        process (processor, audio, 64);

        for (size_t n = 0; n < std::size (cases); ++n)
        {
            EXPECT_EQ (audio.left[n], cases[n].out) << "input " << cases[n].in << ", left";
            EXPECT_EQ (audio.right[n], cases[n].out) << "input " << cases[n].in << ", right";
        }
    }

    TEST (HugeInput, LeavesEverySettingFiniteAfterwards)
    {
        struct Case
        {
            const char* what;
            Settings settings;
        };
        const auto with = [] (float filter, float resonance, float delay, float reverb, float output)
        {
            Settings settings;
            settings.filter = filter;
            settings.resonance = resonance;
            settings.delay = delay;
            settings.reverb = reverb;
            settings.output = output;
            return settings;
        };
        const Case cases[] = {
            {"at rest", with (0.0f, 0.0f, 0.0f, 0.0f, 0.0f)},
            {"low-pass, full resonance", with (-0.6f, 1.0f, 0.0f, 0.0f, 0.0f)},
            {"high-pass, full resonance", with (0.8f, 1.0f, 0.0f, 0.0f, 0.0f)},
            {"delay and reverb full", with (0.0f, 0.25f, 1.0f, 1.0f, 6.0f)},
            {"everything", with (-0.35f, 0.8f, 0.7f, 0.7f, -6.0f)},
        };

        for (const auto amplitude : {1.0e38f, 3.0e38f})
            for (const auto& c : cases)
            {
                CorvaneProcessor processor;
                apply (processor, c.settings);
                processor.prepareToPlay (48000.0, 512);

                // 20 ms of the huge tone, then 2 s of an ordinary one.
                auto huge = sine (960, 441.0, 48000.0, 1.0f);
                for (auto& sample : huge)
                    sample *= amplitude;
                Stereo audio (960 + 96000);
                std::copy (huge.begin(), huge.end(), audio.left.begin());
                std::copy (huge.begin(), huge.end(), audio.right.begin());
                const auto ordinary = sine (96000, 441.0, 48000.0, 0.5f);
                std::copy (ordinary.begin(), ordinary.end(), audio.left.begin() + 960);
                std::copy (ordinary.begin(), ordinary.end(), audio.right.begin() + 960);
                process (processor, audio, 512);

                const auto firstNonFinite = [] (const std::vector<float>& channel)
                {
                    const auto at = std::find_if (channel.begin(), channel.end(),
                                                  [] (float sample) { return !std::isfinite (sample); });
                    return at == channel.end() ? -1L : static_cast<long> (at - channel.begin());
                };
                EXPECT_EQ (firstNonFinite (audio.left), -1) << c.what << ", tone of " << amplitude << ": left";
                EXPECT_EQ (firstNonFinite (audio.right), -1) << c.what << ", tone of " << amplitude << ": right";
            }
    }
} // namespace
