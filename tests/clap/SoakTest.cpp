#include "ResidentMemory.h"
#include "SoakHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>

// Many seeded random hosts, one after another in one process: every output sample finite and
// normal, and the process's memory flat once every sample rate and layout has been seen.
namespace
{
    const uint32_t seeds[] = {1, 2, 3, 4, 5, 6};

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    constexpr bool underSanitizer = true;
#else
    constexpr bool underSanitizer = false;
#endif

    // Cycles per seed: CORVANE_SOAK_CYCLES when set (a longer soak by hand, or a shorter one),
    // fewer under a sanitizer, whose checks slow every sample down several times.
    int cyclesPerSeed()
    {
        if (const char* text = std::getenv ("CORVANE_SOAK_CYCLES"))
            return std::max (1, std::atoi (text));
        return underSanitizer ? 10 : 80;
    }

    // Resident size may rise by this much after the warm-up without counting as growth: the
    // allocator keeps freed blocks, and a 384 kHz activation takes a few megabytes of delay
    // and reverb lines at once.
    constexpr long residentSlackBytes = 16L << 20;

    SoakHost::ProcessCall plainProcess()
    {
        return [] (claphost::HostedPlugin& plugin, const clap_process_t& call) { return plugin.process (call); };
    }
} // namespace

TEST (Soak, RandomHostsGetFiniteNormalOutputInBoundedMemory)
{
    const auto cycles = cyclesPerSeed();
    SoakHost::Counts total;
    long badSamples = 0;
    // One resident size per cycle; the first seed's run is the warm-up.
    std::vector<long> residentAfterWarmUp;
    long residentAtWarmUpEnd = 0;

    for (const auto seed : seeds)
    {
        SCOPED_TRACE ("seed " + std::to_string (seed));
        SoakHost host (seed, plainProcess());
        for (int cycle = 0; cycle < cycles; ++cycle)
        {
            if (!host.runCycle())
                break;
            if (seed != seeds[0])
                residentAfterWarmUp.push_back (residentBytes());
        }
        EXPECT_EQ (host.outputTally().bad, 0)
            << "seed " << seed << ": expected finite, normal output, got " << host.outputTally();
        total += host.counts();
        badSamples += host.outputTally().bad;
        if (seed == seeds[0])
            residentAtWarmUpEnd = residentBytes();
    }

    std::cout << "soak: " << std::size (seeds) << " seeds x " << cycles << " cycles: " << total << "; " << badSamples
              << " bad samples" << std::endl;
    ::testing::Test::RecordProperty ("blocks", std::to_string (total.blocks));
    ::testing::Test::RecordProperty ("frames", std::to_string (total.frames));
    ::testing::Test::RecordProperty ("events", std::to_string (total.events()));
    EXPECT_EQ (total.failures, 0);

    if (underSanitizer)
        return; // a sanitizer's own bookkeeping and quarantine grow the resident size by design

    ASSERT_GE (residentAfterWarmUp.size(), 4u);
    // Peaks rather than single readings, so one large activation near the end is not growth.
    const auto half = residentAfterWarmUp.begin() + static_cast<std::ptrdiff_t> (residentAfterWarmUp.size() / 2);
    const auto earlierPeak = std::max (residentAtWarmUpEnd, *std::max_element (residentAfterWarmUp.begin(), half));
    const auto laterPeak = *std::max_element (half, residentAfterWarmUp.end());
    std::cout << "resident: " << (residentAtWarmUpEnd >> 10) << " KiB after the warm-up, peak " << (earlierPeak >> 10)
              << " KiB in the first half, " << (laterPeak >> 10) << " KiB in the second" << std::endl;
    EXPECT_LE (laterPeak, earlierPeak + residentSlackBytes)
        << "expected the resident size to stay within " << (residentSlackBytes >> 20) << " MiB of its first-half peak "
        << (earlierPeak >> 10) << " KiB, got a second-half peak of " << (laterPeak >> 10) << " KiB";
}
