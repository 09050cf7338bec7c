/*
 * Runs three seeded random hosts for up to forty cycles each and sends every block through a
 * lambda that watches, with AudioThreadWatch, only the blocks whose input event list is empty.
 * Allocations, deallocations and locks seen in those blocks are summed into Watched, together with
 * where the first offending block happened. The test expects all three sums to be zero, the hosts
 * to report no failures, and at least one watched block.
 */
#include "AudioThreadWatch.h"
#include "SoakHost.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>

// The random hosts of the soak, with every block that carries no parameter event watched: such a
// block has nothing to tell the parameters, so it has no reason to allocate or to lock, whatever
// the rate, the layout, the transport or what happened between blocks.
namespace
{
    const uint32_t seeds[] = {1, 2, 3};
    constexpr int cyclesPerSeed = 40;

    struct Watched
    {
        long blocks = 0;
        long allocations = 0;
        long deallocations = 0;
        long locks = 0;
        std::string firstOffence;
    };
} // namespace

TEST (SoakRealtime, BlocksWithoutParameterEventsNeitherAllocateNorLock)
{
    Watched watched;
    SoakHost::Counts total;

    for (const auto seed : seeds)
    {
        SCOPED_TRACE ("seed " + std::to_string (seed));
        // The lambda needs the host's position for its messages, but the host is built with the
        // lambda, so this pointer is filled in right after construction and must be set before any
        // block reaches the lambda.
        const SoakHost* soak = nullptr;
        SoakHost host (seed,
                       [&watched, &soak] (claphost::HostedPlugin& plugin, const clap_process_t& call)
                       {
                           // Blocks carrying any event go straight to the plug-in, unwatched and
                           // uncounted.
                           if (call.in_events->size (call.in_events) != 0)
                               return plugin.process (call);

                           AudioThreadWatch::Counts counts;
                           clap_process_status status;
                           {
                               // The watch counts only while this scope lives, so its counts are
                               // copied out before the scope closes; the bookkeeping below then
                               // runs outside the watched span.
                               const AudioThreadWatch::Scope watch;
                               status = plugin.process (call);
                               counts = watch.counts();
                           }
                           ++watched.blocks;
                           watched.allocations += counts.news + counts.mallocs;
                           watched.deallocations += counts.deletes + counts.frees;
                           watched.locks += counts.locks;
                           // Only the first offending block is described; the totals keep counting
                           // every later one. The message reports allocations and locks, not
                           // deallocations.
                           if (counts.any() && watched.firstOffence.empty())
                               watched.firstOffence = soak->where() + " (" + std::to_string (call.frames_count) +
                                                      " frames): " + std::to_string (counts.news + counts.mallocs) +
                                                      " allocations, " + std::to_string (counts.locks) + " locks";
                           return status;
                       });
        soak = &host;
        // A seed stops early once runCycle returns false, having already reported its failure; the
        // counts gathered so far still join the total.
        for (int cycle = 0; cycle < cyclesPerSeed && host.runCycle(); ++cycle)
        {
        }
        total += host.counts();
    }

    std::cout << "soak, watched: " << total << "; " << watched.blocks << " blocks watched" << std::endl;
    EXPECT_EQ (total.failures, 0);
    // Without at least one watched block, the zero checks below would pass with nothing checked.
    EXPECT_GT (watched.blocks, 0);
    EXPECT_EQ (watched.allocations, 0) << "expected no allocation in a block without events, got "
                                       << watched.allocations << "; first in " << watched.firstOffence;
    EXPECT_EQ (watched.deallocations, 0) << "expected no deallocation in a block without events, got "
                                         << watched.deallocations << "; first in " << watched.firstOffence;
    EXPECT_EQ (watched.locks, 0) << "expected no lock in a block without events, got " << watched.locks << "; first in "
                                 << watched.firstOffence;
}
