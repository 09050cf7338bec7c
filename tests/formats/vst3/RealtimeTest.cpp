// The VST3 component's process() must never wait on the system allocator nor block on a lock
// it could find taken: every call is watched while the host moves parameters inside its calls,
// resends values, switches Bypass within a call, sends dense automation and changes the tempo.

#include "AudioThreadWatch.h"
#include "RawVst3Host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
    using namespace Steinberg;

    constexpr Vst::ParamID filterId = 872991608, resonanceId = 157452366, delayId = 95467907, delayTimeId = 1678378736,
                           reverbId = 1213131218, outputId = 1141971201, bypassId = 1652125811;
    constexpr Vst::ParamID processorParameters[] = {filterId, resonanceId, delayId, delayTimeId, reverbId, outputId};
    constexpr int blocksPerCase = 48;

    struct Case
    {
        const char* what;
        Vst::SpeakerArrangement arrangement;
        uint32_t blockSize;
    };

    const Case cases[] = {
        {"stereo, 1-sample blocks", Vst::SpeakerArr::kStereo, 1},
        {"stereo, 64-sample blocks", Vst::SpeakerArr::kStereo, 64},
        {"stereo, 512-sample blocks", Vst::SpeakerArr::kStereo, 512},
        {"mono, 1-sample blocks", Vst::SpeakerArr::kMono, 1},
        {"mono, 64-sample blocks", Vst::SpeakerArr::kMono, 64},
        {"mono, 512-sample blocks", Vst::SpeakerArr::kMono, 512},
    };

    enum class BlockKind
    {
        newValues,
        resentValues,
        noEvents,
        bypassSwitched,
        denseAutomation,
    };

    constexpr int blockKinds = 6;

    BlockKind blockKind (int blockIndex)
    {
        switch (blockIndex % blockKinds)
        {
            case 0:
                return BlockKind::newValues;
            case 1:
                return BlockKind::resentValues;
            case 3:
                return BlockKind::bypassSwitched;
            case 4:
                return BlockKind::denseAutomation;
            default:
                return BlockKind::noEvents;
        }
    }

    // Each parameter sweeps its range in 16 steps, out of step with the others; Delay Time by its
    // four steps.
    double sweptValue (size_t parameter, int blockIndex)
    {
        const auto phase = static_cast<double> ((blockIndex * 7 + static_cast<int> (parameter) * 3) % 16) / 15.0;
        return processorParameters[parameter] == delayTimeId ? std::floor (phase * 3.999) / 3.0 : phase;
    }

    // The points of a block of the given kind, spread over its frames; resent values are the
    // previous new values again.
    std::vector<HostProcessCall::Point> pointsFor (BlockKind kind, uint32_t blockSize, int blockIndex)
    {
        std::vector<HostProcessCall::Point> points;
        const auto parameterCount = std::size (processorParameters);
        const auto at = [blockSize] (uint32_t part, uint32_t parts)
        { return static_cast<int32_t> (part * blockSize / parts); };
        switch (kind)
        {
            case BlockKind::newValues:
            case BlockKind::resentValues:
            {
                const auto valuesOf = kind == BlockKind::newValues ? blockIndex : blockIndex - 1;
                for (size_t parameter = 0; parameter < parameterCount; ++parameter)
                    points.push_back ({processorParameters[parameter],
                                       at (static_cast<uint32_t> (parameter), static_cast<uint32_t> (parameterCount)),
                                       sweptValue (parameter, valuesOf)});
                break;
            }
            case BlockKind::bypassSwitched:
                points.push_back ({bypassId, at (1, 4), 1.0});
                points.push_back ({bypassId, at (3, 4), 0.0});
                break;
            case BlockKind::denseAutomation:
                // A new level every 16 frames of a 512-frame block.
                for (uint32_t index = 0; index < 32; ++index)
                    points.push_back (
                        {outputId, at (index, 32),
                         0.3 + 0.02 * static_cast<double> ((index + static_cast<uint32_t> (blockIndex)) % 32)});
                break;
            case BlockKind::noEvents:
                break;
        }
        return points;
    }
} // namespace

TEST (Vst3Realtime, CounterSeesTheModulesOwnAllocationsAndLocks)
{
    const auto host = RawVst3Host::load();
    ASSERT_NE (host, nullptr);

    AudioThreadWatch::Counts counts;
    {
        const AudioThreadWatch::Scope counter;
        // Saving builds the document on the heap and takes the parameter tree's lock, inside the module.
        ASSERT_FALSE (host->state().empty());
        counts = counter.counts();
    }
    EXPECT_GT (counts.news + counts.mallocs, 0) << "the counter does not see allocations made inside the module, "
                                                   "so the process() checks below would prove nothing";
    EXPECT_GT (counts.locks, 0) << "the counter does not see locks taken inside the module, "
                                   "so the process() checks below would prove nothing";
}

// Only a call that moves one of the processor's parameters may take a lock: the framework's
// parameter notification holds its listener lock (uncontended, no system call) while it tells the
// parameter tree. Calls without points take none, nor do calls that resend the values sent before
// (as hosts do while automation plays), nor calls that switch Bypass, which is the adapter's own.
TEST (Vst3Realtime, ProcessNeverTouchesTheHeapAndLocksOnlyForNewValues)
{
    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.what);
        const auto host = RawVst3Host::load();
        ASSERT_NE (host, nullptr);
        host->activate (row.arrangement);
        const auto channelCount = row.arrangement == Vst::SpeakerArr::kMono ? 1u : 2u;
        std::vector<std::vector<float>> channels (channelCount, std::vector<float> (row.blockSize));
        std::vector<std::vector<float>*> channelPointers;
        for (auto& channel : channels)
            channelPointers.push_back (&channel);

        long heapCalls = 0, locksWithoutPoints = 0, locksForResentValues = 0, locksForBypass = 0;
        long mostLocksForNewValues = 0, mostLocksForDenseAutomation = 0;
        int firstBlockWithHeapCalls = -1;
        for (int blockIndex = 0; blockIndex < blocksPerCase; ++blockIndex)
        {
            for (size_t channel = 0; channel < channelCount; ++channel)
                for (uint32_t i = 0; i < row.blockSize; ++i)
                {
                    const auto n = static_cast<double> (blockIndex) * row.blockSize + i;
                    channels[channel][i] =
                        static_cast<float> (0.8 * std::sin (0.05 * n + static_cast<double> (channel)));
                }
            const auto kind = blockKind (blockIndex);
            HostProcessCall call (channelPointers, 0, row.blockSize, pointsFor (kind, row.blockSize, blockIndex),
                                  90.0 + 5.0 * (blockIndex % 13));

            AudioThreadWatch::Counts counts;
            tresult result;
            {
                const AudioThreadWatch::Scope counter;
                result = host->run (call);
                counts = counter.counts();
            }
            ASSERT_EQ (result, kResultOk) << "block " << blockIndex;
            const auto blockHeapCalls = counts.news + counts.mallocs + counts.deletes + counts.frees;
            heapCalls += blockHeapCalls;
            if (firstBlockWithHeapCalls < 0 && blockHeapCalls > 0)
                firstBlockWithHeapCalls = blockIndex;
            if (kind == BlockKind::noEvents)
                locksWithoutPoints += counts.locks;
            if (kind == BlockKind::resentValues)
                locksForResentValues += counts.locks;
            if (kind == BlockKind::bypassSwitched)
                locksForBypass += counts.locks;
            if (kind == BlockKind::newValues)
                mostLocksForNewValues = std::max (mostLocksForNewValues, counts.locks);
            if (kind == BlockKind::denseAutomation)
                mostLocksForDenseAutomation = std::max (mostLocksForDenseAutomation, counts.locks);
        }

        EXPECT_EQ (heapCalls, 0) << "expected no heap call in process(), got " << heapCalls << " (first in block "
                                 << firstBlockWithHeapCalls << ")";
        EXPECT_EQ (locksWithoutPoints, 0) << "expected no lock in process() without points, got " << locksWithoutPoints;
        EXPECT_EQ (locksForResentValues, 0)
            << "expected no lock in process() for resent unchanged values, got " << locksForResentValues;
        EXPECT_EQ (locksForBypass, 0) << "expected no lock in process() for Bypass, got " << locksForBypass;
        // Parameters are set once per call, with the call's last value: a point per 16 frames of
        // one parameter locks no more than a point of each parameter.
        EXPECT_LE (mostLocksForDenseAutomation, mostLocksForNewValues)
            << "32 points of one parameter locked " << mostLocksForDenseAutomation << " times in one call, a point of "
            << "each parameter " << mostLocksForNewValues;
    }
}
