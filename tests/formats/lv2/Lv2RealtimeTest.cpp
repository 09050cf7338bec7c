// run() must never wait on the system allocator: every run of the built Corvane.lv2 is watched for
// heap calls while the host moves every control port and sends the transport, at several run
// sizes. Only a run whose ports changed may take a lock (JUCE's uncontended parameter-listener
// lock while the new value reaches the parameter tree).

#include "AudioThreadWatch.h"
#include "HostedLv2Instance.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr uint32_t maxBlockSize = 512;
    constexpr int runsPerCase = 48;

    const char* const symbols[] = {"filter", "resonance", "delay", "delayTime", "reverb", "output"};
    const float lowest[] = {-1.0f, 0.0f, 0.0f, 0.0f, 0.0f, -24.0f};
    const float highest[] = {1.0f, 1.0f, 1.0f, 3.0f, 1.0f, 6.0f};

    // Each port sweeps its range in 16 steps, out of step with the others.
    float sweptValue (size_t port, int run)
    {
        const auto phase = static_cast<float> ((run * 7 + static_cast<int> (port) * 3) % 16) / 15.0f;
        return lowest[port] + phase * (highest[port] - lowest[port]);
    }
} // namespace

TEST (Lv2Realtime, CounterSeesThePluginsOwnAllocations)
{
    Lv2HostWorld world;
    HostedLv2Instance lv2 (world, sampleRate, maxBlockSize);
    ASSERT_TRUE (lv2.isValid());
    const AudioThreadWatch::Scope counter;
    // Saving copies the document onto the heap inside the plug-in.
    ASSERT_TRUE (lv2.saveState().has_value());
    EXPECT_GT (counter.counts().news + counter.counts().mallocs, 0)
        << "the counter does not see allocations made inside the plug-in, so the checks below would prove nothing";
}

TEST (Lv2Realtime, RunNeverTouchesTheHeapAndLocksOnlyForChangedPorts)
{
    for (const auto runFrames : {1u, 64u, 512u})
    {
        SCOPED_TRACE (std::to_string (runFrames) + "-frame runs");
        Lv2HostWorld world;
        HostedLv2Instance lv2 (world, sampleRate, maxBlockSize);
        ASSERT_TRUE (lv2.isValid());
        lv2.activate();

        long heapCalls = 0, locksWithoutChanges = 0;
        for (int run = 0; run < runsPerCase; ++run)
        {
            // Runs 4k move every port, the others leave them as they were.
            const auto changes = run % 4 == 0;
            for (size_t port = 0; changes && port < std::size (symbols); ++port)
                lv2.setControl (symbols[port], sweptValue (port, run));
            if (run % 8 == 0)
                lv2.sendTempo (90.0 + 5.0 * (run % 13));

            AudioThreadWatch::Counts counts;
            {
                const AudioThreadWatch::Scope counter;
                lv2.run (runFrames);
                counts = counter.counts();
            }
            heapCalls += counts.news + counts.deletes + counts.mallocs + counts.frees;
            if (!changes)
                locksWithoutChanges += counts.locks;
        }
        EXPECT_EQ (heapCalls, 0) << "expected no heap call in run()";
        EXPECT_EQ (locksWithoutChanges, 0) << "expected no lock in a run whose ports kept their values";
    }
}
