/*
 * Checks the tail and latency the plug-in reports through PluginTiming over its lifecycle. The
 * tail is ten seconds of samples at each rate while activated, and zero before activation and
 * after deactivation. Latency is zero whether inactive or active.
 */
#include "CorvaneHost.h"

#include "PluginTiming.h"

#include <gtest/gtest.h>

TEST (Timing, TailIsTenSecondsAtEveryRateWhileActiveAndZeroOtherwise)
{
    struct Case
    {
        double sampleRate;
        uint32_t tailSamples;
    };
    // Ten seconds at each rate: 44100 Hz gives 441000 samples.
    for (const auto& [sampleRate, tailSamples] : {Case{44100.0, 441000}, Case{48000.0, 480000}, Case{96000.0, 960000}})
    {
        SCOPED_TRACE ("at " + std::to_string (sampleRate) + " Hz");
        const auto plugin = CorvaneHost::create();
        ASSERT_NE (plugin, nullptr);
        const claphost::PluginTiming timing (*plugin);

        EXPECT_EQ (timing.tail(), 0u) << "before activation";
        ASSERT_TRUE (plugin->activate (sampleRate, 1, 512));
        EXPECT_EQ (timing.tail(), tailSamples) << "while active";
        ASSERT_TRUE (plugin->startProcessing());
        EXPECT_EQ (timing.tail(), tailSamples) << "while processing";
        // Processing stops before deactivation, the order CLAP requires.
        plugin->stopProcessing();
        plugin->deactivate();
        EXPECT_EQ (timing.tail(), 0u) << "after deactivation";
    }
}

TEST (Timing, LatencyIsZero)
{
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const claphost::PluginTiming timing (*plugin);

    EXPECT_EQ (timing.latency(), 0u) << "inactive";
    ASSERT_TRUE (plugin->activate (48000.0, 1, 512));
    EXPECT_EQ (timing.latency(), 0u) << "active";
}
