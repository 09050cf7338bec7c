#include "CorvaneHost.h"
#include "HostValues.h"
#include "ParameterIds.h"
#include "SampleCheck.h"

#include "EmbeddedGui.h"
#include "ProcessBlock.h"
#include "StateStreams.h"
#include "X11ParentWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <iostream>
#include <thread>

// A host's two threads at once, as ThreadSanitizer should see them: the audio thread processes
// with automation and modulation while the main thread opens and closes the editor, runs its
// loop (timers, fds, callbacks) and saves and loads state. The main thread keeps to what CLAP
// allows beside process(): no flush while processing, so it moves parameters only through
// state. Nothing in it is a change the host does not already know of, so the plug-in sends no
// values back.
namespace
{
    using claphost::EmbeddedGui;
    using claphost::HostedPlugin;
    using claphost::ProcessBlock;
    using claphost::StateStreams;
    using claphost::X11ParentWindow;

    constexpr double sampleRate = 48000.0;
    constexpr uint32_t blockSize = 256;
    constexpr int editorRounds = 5;
    constexpr int loopPassesPerRound = 40;
    // Blocks the audio thread runs after the last load, so the load meets at least that many.
    constexpr long blocksAfterLastLoad = 16;

    enum class AudioPhase
    {
        automating,
        settling,
        stopped
    };

    struct AudioResult
    {
        long blocks = 0;
        long failedBlocks = 0;
        long automationEvents = 0;
        // Parameter values the plug-in sent back: neither the host's own automation nor a
        // state load (which the host learns of by a rescan) may come back as values, or a
        // host recording automation would write them down.
        long echoedValues = 0;
        SampleCheck::Tally tally;
    };

    // The audio thread of a host: blocks at about their own pace until told to stop, with every
    // third block moving the filter, the resonance and the delay while automating.
    void runAudioThread (HostedPlugin& plugin, const std::atomic<AudioPhase>& phase, std::atomic<long>& blocks,
                         AudioResult& result)
    {
        ProcessBlock block (2, blockSize);
        block.setTempo (100.0);
        for (long index = 0; phase.load() != AudioPhase::stopped; ++index)
        {
            for (uint32_t channel = 0; channel < 2; ++channel)
                for (uint32_t frame = 0; frame < blockSize; ++frame)
                    block.input (channel)[frame] =
                        static_cast<float> (0.7 * std::sin (0.021 * static_cast<double> (index * blockSize + frame)));
            block.inputEvents().clear();
            block.outputEvents().clear();
            if (phase.load() == AudioPhase::automating && index % 3 == 0)
            {
                const auto step = static_cast<double> (index % 20) / 19.0;
                block.inputEvents().addParamValue (0, ParamId::filter, step);
                block.inputEvents().addParamValue (blockSize / 2, ParamId::resonance, 1.0 - step);
                block.inputEvents().addParamValue (blockSize - 1, ParamId::delay, step);
                // A modulation beside: its offset meets the main thread's state loads, which end it.
                block.inputEvents().addParamMod (blockSize / 4, ParamId::reverb, 0.5 - step);
                result.automationEvents += 4;
            }
            result.failedBlocks += plugin.process (block, blockSize) == CLAP_PROCESS_ERROR ? 1 : 0;
            for (const auto& event : block.outputEvents().events())
                result.echoedValues += event.type == CLAP_EVENT_PARAM_VALUE ? 1 : 0;
            for (uint32_t channel = 0; channel < 2; ++channel)
                result.tally.check (block.output (channel), blockSize, index * blockSize);
            result.blocks = index + 1;
            blocks.store (index + 1);
            // Paces the thread near a real one's rate so it leaves the main thread a core.
            std::this_thread::sleep_for (std::chrono::microseconds (500));
        }
    }

    void runHostLoopPass (HostedPlugin& plugin)
    {
        plugin.runReadyFds (2);
        plugin.runTimers();
        plugin.runMainThreadCallback();
    }

    std::vector<uint8_t> documentWith (std::initializer_list<CorvaneHost::ParamChange> settings)
    {
        const auto donor = CorvaneHost::create();
        if (donor == nullptr)
            return {};
        CorvaneHost::setParams (*donor, settings);
        return StateStreams (*donor).save().value_or (std::vector<uint8_t>{});
    }
} // namespace

TEST (ThreadedUse, EditorAndStateOnTheMainThreadWhileTheAudioThreadAutomates)
{
    const X11ParentWindow window (820, 480, 0xFFFFFF);
    ASSERT_TRUE (window.isOpen()) << "no X display";

    const auto bright = documentWith ({{ParamId::filter, HostValue::filter (0.5)},
                                       {ParamId::delay, 0.4},
                                       {ParamId::reverb, 0.3},
                                       {ParamId::output, HostValue::output (-3.0)}});
    const auto dark = documentWith ({{ParamId::filter, HostValue::filter (-0.6)},
                                     {ParamId::resonance, 0.9},
                                     {ParamId::delayTime, HostValue::sixteenth},
                                     {ParamId::reverb, 0.8}});
    ASSERT_FALSE (bright.empty() || dark.empty());

    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (CorvaneHost::start (*plugin, sampleRate, blockSize));
    const EmbeddedGui gui (*plugin);
    const StateStreams state (*plugin);

    std::atomic<AudioPhase> phase{AudioPhase::automating};
    std::atomic<long> blocks{0};
    AudioResult audio;
    std::thread audioThread ([&] { runAudioThread (*plugin, phase, blocks, audio); });

    int refusedEditorCalls = 0;
    int failedSaves = 0;
    int refusedLoads = 0;
    for (int round = 0; round < editorRounds; ++round)
    {
        const auto opened = gui.create() && gui.setParent (window.id()) && gui.show();
        refusedEditorCalls += opened ? 0 : 1;
        for (int pass = 0; pass < loopPassesPerRound; ++pass)
        {
            runHostLoopPass (*plugin);
            if (pass % 10 == 5)
            {
                failedSaves += state.save().has_value() ? 0 : 1;
                refusedLoads += state.load (pass % 20 == 5 ? bright : dark) ? 0 : 1;
            }
        }
        gui.destroy();
        for (int pass = 0; pass < 5; ++pass)
            runHostLoopPass (*plugin);
    }

    phase.store (AudioPhase::settling);
    // The block under way may have read the phase before it changed and the next one too, and
    // their automation may end after a load that began beside them: the last load comes after both.
    const auto blocksAtSettling = blocks.load();
    while (blocks.load() < blocksAtSettling + 2)
        runHostLoopPass (*plugin);
    refusedLoads += state.load (dark) ? 0 : 1;
    const auto blocksAtLoad = blocks.load();
    while (blocks.load() < blocksAtLoad + blocksAfterLastLoad)
        runHostLoopPass (*plugin);
    phase.store (AudioPhase::stopped);
    audioThread.join();

    std::cout << audio.blocks << " blocks with " << audio.automationEvents << " automation events beside "
              << editorRounds << " editor rounds" << std::endl;
    EXPECT_EQ (refusedEditorCalls, 0) << "create, set_parent or show refused";
    EXPECT_EQ (failedSaves, 0);
    EXPECT_EQ (refusedLoads, 0);
    EXPECT_EQ (audio.failedBlocks, 0);
    EXPECT_EQ (audio.echoedValues, 0) << "parameter values sent back to the host";
    EXPECT_EQ (audio.tally.bad, 0) << "expected finite, normal output, got " << audio.tally;
    EXPECT_EQ (state.save().value_or (std::vector<uint8_t>{}), dark)
        << "expected the values of the last load, with no automation after it";
}

// Many loads beside an audio thread that automates in every block, as fast as both can go: each
// side marks its own changes as known to the host, and neither's end may unmark the other's.
TEST (ThreadedUse, StateLoadsBesideAutomationSendNoValuesBack)
{
    constexpr int loads = 2000;
    constexpr uint32_t frames = 64;
    const auto first = documentWith ({{ParamId::filter, HostValue::filter (0.5)}, {ParamId::reverb, 0.3}});
    const auto second = documentWith ({{ParamId::filter, HostValue::filter (-0.6)}, {ParamId::delay, 0.8}});
    ASSERT_FALSE (first.empty() || second.empty());

    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (CorvaneHost::start (*plugin, sampleRate, frames));
    const StateStreams state (*plugin);

    std::atomic<bool> loading{true};
    long echoedValues = 0;
    long blocks = 0;
    std::thread audioThread (
        [&]
        {
            ProcessBlock block (2, frames);
            for (long index = 0; loading.load(); ++index, ++blocks)
            {
                block.inputEvents().clear();
                block.outputEvents().clear();
                block.inputEvents().addParamValue (0, ParamId::resonance, static_cast<double> (index % 7) / 6.0);
                plugin->process (block, frames);
                for (const auto& event : block.outputEvents().events())
                    echoedValues += event.type == CLAP_EVENT_PARAM_VALUE ? 1 : 0;
            }
        });

    int refusedLoads = 0;
    for (int load = 0; load < loads; ++load)
        refusedLoads += state.load (load % 2 == 0 ? first : second) ? 0 : 1;
    loading.store (false);
    audioThread.join();

    std::cout << loads << " loads beside " << blocks << " automated blocks" << std::endl;
    EXPECT_EQ (refusedLoads, 0);
    EXPECT_EQ (echoedValues, 0) << "parameter values sent back to the host";
}
