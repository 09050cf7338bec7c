#include "AudioThreadWatch.h"
#include "CorvaneHost.h"
#include "HostValues.h"
#include "ParameterIds.h"

#include "PluginParams.h"
#include "PortConfigurator.h"
#include "ProcessBlock.h"
#include "StateStreams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// The audio thread must never wait on the system allocator: every process() call of the plug-in is
// watched for heap calls while the host moves every parameter within its calls, modulates them,
// sends dense automation, changes the tempo and the block size.
namespace
{
    using claphost::BufferMode;
    using claphost::ProcessBlock;

    constexpr double sampleRate = 48000.0;
    constexpr uint32_t maxBlockSize = 512;
    constexpr int blocksPerCase = 48;

    struct Case
    {
        const char* what;
        uint32_t channels;
        uint32_t blockSize;
        BufferMode mode;
    };

    const Case cases[] = {
        {"stereo, 1-sample blocks", 2, 1, BufferMode::separate},
        {"stereo, 64-sample blocks", 2, 64, BufferMode::separate},
        {"stereo, 512-sample blocks", 2, 512, BufferMode::separate},
        {"stereo in place, 512-sample blocks", 2, 512, BufferMode::inPlace},
        {"mono, 1-sample blocks", 1, 1, BufferMode::separate},
        {"mono, 64-sample blocks", 1, 64, BufferMode::separate},
        {"mono, 512-sample blocks", 1, 512, BufferMode::separate},
    };

    // The value sent for a parameter in a given block: each parameter sweeps its range in 16 steps,
    // out of step with the others.
    double sweptValue (size_t parameter, int blockIndex)
    {
        const auto phase = static_cast<double> ((blockIndex * 7 + static_cast<int> (parameter) * 3) % 16) / 15.0;
        return ParamId::all[parameter] == ParamId::delayTime ? std::floor (phase * 3.999) : phase;
    }

    enum class BlockKind
    {
        newValues,
        resentValues,
        noEvents,
        modulation,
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
                return BlockKind::modulation;
            case 4:
                return BlockKind::denseAutomation;
            default:
                return BlockKind::noEvents;
        }
    }

    // The events of a block of the given kind, spread over its frames; resent values keep the
    // previous block's events.
    void addEvents (claphost::InputEventList& events, BlockKind kind, uint32_t blockSize, int blockIndex)
    {
        const auto parameterCount = std::size (ParamId::all);
        switch (kind)
        {
            case BlockKind::newValues:
                for (size_t parameter = 0; parameter < parameterCount; ++parameter)
                    events.addParamValue (static_cast<uint32_t> (parameter * blockSize / parameterCount),
                                          ParamId::all[parameter], sweptValue (parameter, blockIndex));
                break;
            case BlockKind::modulation:
                for (size_t parameter = 0; parameter < parameterCount; ++parameter)
                    if (ParamId::all[parameter] != ParamId::delayTime)
                        events.addParamMod (static_cast<uint32_t> (parameter * blockSize / parameterCount),
                                            ParamId::all[parameter], sweptValue (parameter, blockIndex) - 0.5);
                break;
            case BlockKind::denseAutomation:
                // A new level every 16 frames of a 512-frame block.
                for (uint32_t index = 0; index < 32; ++index)
                    events.addParamValue (
                        index * blockSize / 32, ParamId::output,
                        0.3 + 0.02 * static_cast<double> ((index + static_cast<uint32_t> (blockIndex)) % 32));
                break;
            case BlockKind::resentValues:
            case BlockKind::noEvents:
                break;
        }
    }

    void fillInput (ProcessBlock& block, uint32_t frames, int blockIndex)
    {
        for (uint32_t channel = 0; channel < block.channelCount(); ++channel)
            for (uint32_t i = 0; i < frames; ++i)
            {
                const auto n = static_cast<double> (blockIndex) * frames + i;
                block.input (channel)[i] = static_cast<float> (0.8 * std::sin (0.05 * n + channel));
            }
    }
} // namespace

TEST (Realtime, CounterSeesThePluginsOwnAllocations)
{
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);

    const auto params = plugin->extension<clap_plugin_params_t> (CLAP_EXT_PARAMS);
    ASSERT_NE (params, nullptr);
    char text[64]{};

    const AudioThreadWatch::Scope counter;
    // The framework builds parameter texts on the heap; nothing on the host's side allocates here.
    ASSERT_TRUE (
        params->value_to_text (plugin->clapPlugin(), ParamId::filter, HostValue::filter (0.5), text, sizeof (text)));
    EXPECT_GT (counter.counts().news + counter.counts().mallocs, 0)
        << "the counter does not see allocations made inside the plug-in, "
           "so the process() checks below would prove nothing";
}

TEST (Realtime, CounterSeesThePluginsOwnLocks)
{
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);

    const AudioThreadWatch::Scope counter;
    // Saving takes the parameter tree's lock inside the plug-in.
    ASSERT_TRUE (claphost::StateStreams (*plugin).save().has_value());
    EXPECT_GT (counter.counts().locks, 0) << "the counter does not see locks taken inside the plug-in, "
                                             "so the process() checks below would prove nothing";
}

// Only a block that moves a parameter may take a lock: the framework's parameter
// notification holds its listener lock (uncontended, no system call) while it tells the
// parameter tree, once per changed parameter when the call ends. Blocks without events take
// none, neither do blocks in which the host resends the values it sent before, as hosts do
// every block while automation plays, and neither do blocks that only modulate; 32 values of
// one parameter in a call lock no more than one value of each parameter.
TEST (Realtime, ProcessNeverTouchesTheHeapAndLocksOnlyForAutomation)
{
    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.what);
        const auto plugin = CorvaneHost::create();
        ASSERT_NE (plugin, nullptr);
        if (row.channels == 1)
        {
            ASSERT_TRUE (claphost::PortConfigurator (*plugin, CLAP_EXT_CONFIGURABLE_AUDIO_PORTS)
                             .apply ({{true, 0, 1, CLAP_PORT_MONO}, {false, 0, 1, CLAP_PORT_MONO}}));
        }
        ASSERT_TRUE (CorvaneHost::start (*plugin, sampleRate, maxBlockSize));

        ProcessBlock block (row.channels, maxBlockSize, row.mode);
        long allocations = 0;
        long deallocations = 0;
        long locksWithoutEvents = 0;
        long locksForResentValues = 0;
        long locksForModulation = 0;
        long mostLocksForNewValues = 0;
        long mostLocksForDenseAutomation = 0;
        int firstBlockWithHeapCalls = -1;

        for (int blockIndex = 0; blockIndex < blocksPerCase; ++blockIndex)
        {
            fillInput (block, row.blockSize, blockIndex);
            block.setTempo (90.0 + 5.0 * (blockIndex % 13));
            block.outputEvents().clear();
            const auto kind = blockKind (blockIndex);
            if (kind != BlockKind::resentValues)
                block.inputEvents().clear();
            addEvents (block.inputEvents(), kind, row.blockSize, blockIndex);
            const auto& process = block.prepare (row.blockSize);

            AudioThreadWatch::Counts counts;
            clap_process_status status;
            {
                const AudioThreadWatch::Scope counter;
                status = plugin->process (process);
                counts = counter.counts();
            }
            const auto blockAllocations = counts.news + counts.mallocs;
            const auto blockDeallocations = counts.deletes + counts.frees;

            ASSERT_NE (status, CLAP_PROCESS_ERROR) << "block " << blockIndex;
            allocations += blockAllocations;
            deallocations += blockDeallocations;
            if (kind == BlockKind::noEvents)
                locksWithoutEvents += counts.locks;
            if (kind == BlockKind::resentValues)
                locksForResentValues += counts.locks;
            if (kind == BlockKind::modulation)
                locksForModulation += counts.locks;
            if (kind == BlockKind::newValues)
                mostLocksForNewValues = std::max (mostLocksForNewValues, counts.locks);
            if (kind == BlockKind::denseAutomation)
                mostLocksForDenseAutomation = std::max (mostLocksForDenseAutomation, counts.locks);
            if (firstBlockWithHeapCalls < 0 && blockAllocations + blockDeallocations > 0)
                firstBlockWithHeapCalls = blockIndex;
        }

        EXPECT_EQ (allocations, 0) << "expected no allocation in process(), got " << allocations << " (first in block "
                                   << firstBlockWithHeapCalls << ")";
        EXPECT_EQ (deallocations, 0) << "expected no deallocation in process(), got " << deallocations
                                     << " (first in block " << firstBlockWithHeapCalls << ")";
        EXPECT_EQ (locksWithoutEvents, 0)
            << "expected no lock in process() without parameter events, got " << locksWithoutEvents;
        EXPECT_EQ (locksForResentValues, 0)
            << "expected no lock in process() for resent unchanged values, got " << locksForResentValues << " in "
            << blocksPerCase / blockKinds << " blocks";
        EXPECT_EQ (locksForModulation, 0) << "expected no lock in process() for modulation, got " << locksForModulation
                                          << " in " << blocksPerCase / blockKinds << " blocks";
        EXPECT_LE (mostLocksForDenseAutomation, mostLocksForNewValues)
            << "32 values of one parameter locked " << mostLocksForDenseAutomation
            << " times in one call, a value of each parameter " << mostLocksForNewValues;
    }
}
