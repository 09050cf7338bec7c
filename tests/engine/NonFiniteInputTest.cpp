#include "EngineHarness.h"

#include <gtest/gtest.h>

#include <cmath>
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
} // namespace
