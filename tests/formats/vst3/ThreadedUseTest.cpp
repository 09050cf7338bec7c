// A VST3 host's two threads at once, as ThreadSanitizer should see them: the audio thread
// processes with points inside its calls, Bypass switching among them, while the main thread
// saves and loads the component's state, has a broken state refused, and moves parameters and
// the Program through the controller, as a host does while its user works during playback.

#include "RawVst3Host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
    using namespace Steinberg;

    constexpr Vst::ParamID filterId = 872991608, resonanceId = 157452366, delayId = 95467907, reverbId = 1213131218,
                           outputId = 1141971201, bypassId = 1652125811, programId = 1886548852;
    constexpr size_t blockSize = 256;
    constexpr int mainThreadRounds = 40;
    // Calls the audio thread makes before the main thread starts and after it ends, so the two
    // surely overlap.
    constexpr long blocksAround = 16;

    struct AudioResult
    {
        long refusedBlocks = 0;
        long unusableSamples = 0;
    };

    void runAudioThread (RawVst3Host& host, const std::atomic<bool>& stop, std::atomic<long>& blocks,
                         AudioResult& result)
    {
        std::vector<float> left (blockSize), right (blockSize);
        for (long index = 0; !stop.load(); ++index)
        {
            for (size_t frame = 0; frame < blockSize; ++frame)
                left[frame] = right[frame] = static_cast<float> (
                    0.7 * std::sin (0.021 * static_cast<double> (index * 256 + static_cast<long> (frame))));
            std::vector<HostProcessCall::Point> points;
            if (index % 3 == 0)
            {
                const auto step = static_cast<double> (index % 20) / 19.0;
                points = {{filterId, 0, step}, {resonanceId, 128, 1.0 - step}, {delayId, 255, step}};
            }
            if (index % 7 == 0)
                points.push_back ({bypassId, 64, index % 14 == 0 ? 1.0 : 0.0});
            HostProcessCall call ({&left, &right}, 0, blockSize, points, 100.0);
            if (host.run (call) != kResultOk)
                ++result.refusedBlocks;
            for (size_t frame = 0; frame < blockSize; ++frame)
                if (!std::isfinite (left[frame]) || !std::isfinite (right[frame]) || std::abs (left[frame]) > 4.0f)
                    ++result.unusableSamples;
            blocks.fetch_add (1);
        }
    }

    void waitForBlocks (const std::atomic<long>& blocks, long count)
    {
        while (blocks.load() < count)
            std::this_thread::yield();
    }
} // namespace

TEST (Vst3ThreadedUse, StateAndControllerOnTheMainThreadWhileTheAudioThreadAutomates)
{
    const auto host = RawVst3Host::load();
    ASSERT_NE (host, nullptr);
    host->activate();

    std::atomic<bool> stop{false};
    std::atomic<long> blocks{0};
    AudioResult audio;
    std::thread audioThread (runAudioThread, std::ref (*host), std::cref (stop), std::ref (blocks), std::ref (audio));
    waitForBlocks (blocks, blocksAround);

    long failedSaves = 0, failedLoads = 0, acceptedBrokenStates = 0, refusedControllerValues = 0;
    for (int round = 0; round < mainThreadRounds; ++round)
    {
        const auto saved = host->state();
        failedSaves += saved.empty() ? 1 : 0;
        failedLoads += host->setState (saved) == kResultOk ? 0 : 1;
        acceptedBrokenStates += host->setState ({0x3c}) == kResultFalse ? 0 : 1;

        auto& controller = host->controller();
        const auto step = static_cast<double> (round) / (mainThreadRounds - 1);
        for (const auto id : {delayId, reverbId, outputId})
            refusedControllerValues += controller.setParamNormalized (id, step) == kResultOk ? 0 : 1;
        // A factory program every fourth round: a load on the main thread while audio runs.
        if (round % 4 == 0)
            refusedControllerValues +=
                controller.setParamNormalized (programId, static_cast<double> (round / 4 % 16) / 15.0) == kResultOk ? 0
                                                                                                                    : 1;
        EXPECT_TRUE (std::isfinite (controller.getParamNormalized (filterId)));
    }

    waitForBlocks (blocks, blocks.load() + blocksAround);
    stop.store (true);
    audioThread.join();

    EXPECT_EQ (failedSaves, 0);
    EXPECT_EQ (failedLoads, 0) << "a state the component saved was refused";
    EXPECT_EQ (acceptedBrokenStates, 0);
    EXPECT_EQ (refusedControllerValues, 0);
    EXPECT_EQ (audio.refusedBlocks, 0);
    EXPECT_EQ (audio.unusableSamples, 0) << "samples not finite or beyond 4 while the main thread worked";
}
