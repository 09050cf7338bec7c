#include "AudioThreadWatch.h"
#include "CorvaneHost.h"
#include "ParameterIds.h"

#include "EmbeddedGui.h"
#include "ProcessBlock.h"
#include "X11ParentWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <iostream>
#include <thread>

// An open editor must cost the audio thread nothing: the host's audio thread processes blocks that
// each move every parameter, as automation does, while the host's main thread runs JUCE's loop
// (and with it the editor's timer, paint and controls). Every process() call is watched for heap
// calls and locks, with the editor open and with it closed.
namespace
{
    using claphost::EmbeddedGui;
    using claphost::HostedPlugin;
    using claphost::ProcessBlock;
    using claphost::X11ParentWindow;

    constexpr double sampleRate = 48000.0;
    constexpr uint32_t blockSize = 256;
    // About two seconds of audio at the block's own pace, long enough for dozens of editor
    // timer ticks and repaints to run beside it.
    constexpr int blocksPerRun = 384;
    constexpr uint32_t editorWidth = 820, editorHeight = 480;
    constexpr uint32_t hostWindowRgb = 0xFFFFFF;

    struct AudioThreadCounts
    {
        long allocations = 0;
        long deallocations = 0;
        long locks = 0;
        long mostLocksInABlock = 0;
        int failedBlocks = 0;
    };

    void runHostLoop (HostedPlugin& plugin)
    {
        plugin.runReadyFds (10);
        plugin.runTimers();
    }

    // The audio thread runs blocksPerRun blocks in real time; the main thread runs the host's loop
    // meanwhile, as a host does.
    AudioThreadCounts processWhileTheHostLoopRuns (HostedPlugin& plugin)
    {
        ProcessBlock block (2, blockSize);
        AudioThreadCounts counted;
        std::atomic<bool> finished{false};

        std::thread audioThread (
            [&]
            {
                const auto blockDuration =
                    std::chrono::microseconds (static_cast<long> (1.0e6 * blockSize / sampleRate));
                auto nextBlock = std::chrono::steady_clock::now();
                for (int blockIndex = 0; blockIndex < blocksPerRun; ++blockIndex)
                {
                    for (uint32_t channel = 0; channel < 2; ++channel)
                        for (uint32_t frame = 0; frame < blockSize; ++frame)
                        {
                            const auto n = static_cast<double> (blockIndex) * blockSize + frame + channel;
                            block.input (channel)[frame] = static_cast<float> (0.7 * std::sin (0.02 * n));
                        }
                    block.inputEvents().clear();
                    block.outputEvents().clear();
                    for (size_t parameter = 0; parameter < std::size (ParamId::all); ++parameter)
                    {
                        const auto step = static_cast<double> ((blockIndex + static_cast<int> (parameter)) % 16);
                        const auto value =
                            ParamId::all[parameter] == ParamId::delayTime ? std::fmod (step, 4.0) : step / 15.0;
                        block.inputEvents().addParamValue (0, ParamId::all[parameter], value);
                    }
                    const auto& process = block.prepare (blockSize);

                    AudioThreadWatch::Counts counts;
                    clap_process_status status;
                    {
                        const AudioThreadWatch::Scope watch;
                        status = plugin.process (process);
                        counts = watch.counts();
                    }
                    counted.allocations += counts.news + counts.mallocs;
                    counted.deallocations += counts.deletes + counts.frees;
                    counted.locks += counts.locks;
                    counted.mostLocksInABlock = std::max (counted.mostLocksInABlock, counts.locks);
                    counted.failedBlocks += status == CLAP_PROCESS_ERROR ? 1 : 0;

                    nextBlock += blockDuration;
                    std::this_thread::sleep_until (nextBlock);
                }
                finished.store (true);
            });

        while (!finished.load())
            runHostLoop (plugin);
        audioThread.join();
        return counted;
    }

    std::ostream& operator<< (std::ostream& out, const AudioThreadCounts& counts)
    {
        return out << counts.allocations << " allocations, " << counts.deallocations << " deallocations, "
                   << counts.locks << " locks (at most " << counts.mostLocksInABlock << " in a block) in "
                   << blocksPerRun << " blocks";
    }
} // namespace

TEST (GuiRealtime, AnOpenEditorAddsNoLockOrAllocationToTheAudioThread)
{
    const X11ParentWindow window (editorWidth, editorHeight, hostWindowRgb);
    ASSERT_TRUE (window.isOpen()) << "no X display";
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (CorvaneHost::start (*plugin, sampleRate, blockSize));

    const auto closed = processWhileTheHostLoopRuns (*plugin);

    const EmbeddedGui gui (*plugin);
    ASSERT_TRUE (gui.create() && gui.setParent (window.id()) && gui.show());
    // Painted once the host window's own colour is all but covered.
    const auto hostColourShowing = [&window]
    { return window.countPixels (hostWindowRgb) > editorWidth * editorHeight / 100; };
    for (int pass = 0; pass < 500 && hostColourShowing(); ++pass)
        runHostLoop (*plugin);
    ASSERT_FALSE (hostColourShowing()) << "the editor never painted";
    const auto open = processWhileTheHostLoopRuns (*plugin);
    gui.destroy();

    std::cout << "editor closed: " << closed << "\neditor open:   " << open << std::endl;
    EXPECT_EQ (closed.failedBlocks + open.failedBlocks, 0);
    EXPECT_EQ (open.allocations, 0) << "editor open: " << open;
    EXPECT_EQ (open.deallocations, 0) << "editor open: " << open;
    EXPECT_LE (open.locks, closed.locks) << "editor open: " << open << "; closed: " << closed;
    EXPECT_LE (open.mostLocksInABlock, closed.mostLocksInABlock) << "editor open: " << open << "; closed: " << closed;
}
