/*
 * Checks that the delay time follows the host's tempo. A started instance has a quarter-note delay
 * at full amount and gets one impulse after the delay glide has settled. echoDelay then finds the
 * loudest later left sample and returns its distance from the impulse. Expected distances are
 * quarter notes at 48 kHz, with the tempo limited to 20 to 300 BPM and 124 BPM used when the host
 * gives no transport or no tempo. A second test settles at 120 BPM, then sends non-finite tempos
 * and expects finite output with the echo still at 24000 samples.
 */
#include "CorvaneHost.h"
#include "HostValues.h"
#include "ParameterIds.h"

#include "BlockRenderer.h"
#include "ProcessBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
    using claphost::Channels;
    using claphost::ProcessBlock;

    constexpr double sampleRate = 48000.0;
    constexpr uint32_t blockSize = 512;
    // The delay time glides for 0.3 s (14400 samples) after a tempo change; an impulse sent after
    // that meets a settled delay.
    constexpr size_t impulseAt = 30 * blockSize;
    // One sample either way, for where the peak of the echo lands.
    constexpr double delayTolerance = 1.0;

    enum class Transport
    {
        none,
        withoutTempo,
        withTempo
    };

    // Sets the block's transport for one case; bpm is read only for Transport::withTempo.
    void applyTransport (ProcessBlock& block, Transport transport, double bpm)
    {
        switch (transport)
        {
            case Transport::none:
                block.removeTransport();
                break;
            case Transport::withoutTempo:
                block.setTransportWithoutTempo();
                break;
            case Transport::withTempo:
                block.setTempo (bpm);
                break;
        }
    }

    // A started instance whose delay repeats a quarter note at full amount, filter open.
    std::unique_ptr<claphost::HostedPlugin> quarterNoteDelay()
    {
        auto plugin = CorvaneHost::create();
        if (plugin == nullptr)
            return nullptr;
        CorvaneHost::setParams (*plugin, {{ParamId::delay, 1.0},
                                          {ParamId::delayTime, HostValue::quarter},
                                          {ParamId::filter, HostValue::filter (0.0)}});
        EXPECT_TRUE (CorvaneHost::start (*plugin, sampleRate, blockSize));
        return plugin;
    }

    Channels silence (size_t length) { return CorvaneHost::constantSignal (2, length, 0.0f); }

    // Where the loudest left sample after the impulse lies, relative to the impulse.
    double echoDelay (const Channels& output)
    {
        const auto& left = output[0];
        // Searching from 100 samples after the impulse leaves the impulse itself out, so only
        // later samples can be the maximum.
        const auto searchFrom = left.begin() + static_cast<std::ptrdiff_t> (impulseAt + 100);
        const auto loudest =
            std::max_element (searchFrom, left.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); });
        // Subtracting impulseAt turns the index into a delay in samples. At 120 BPM a quarter note
        // is 0.5 s, or 24000 samples.
        return static_cast<double> (loudest - left.begin()) - static_cast<double> (impulseAt);
    }

    bool allFinite (const Channels& output)
    {
        return std::all_of (
            output.begin(), output.end(),
            [] (const std::vector<float>& channel)
            { return std::all_of (channel.begin(), channel.end(), [] (float x) { return std::isfinite (x); }); });
    }
} // namespace

TEST (Tempo, DelayFollowsTheHostTempoWithinItsLimits)
{
    struct Case
    {
        const char* what;
        Transport transport;
        double bpm;
        double expectedDelay;
    };
    // Quarter notes at 48 kHz: 60 BPM gives 48000 samples, 400 BPM limited to 300 gives 0.2 s or
    // 9600, 10 BPM limited to 20 gives 3 s or 144000, and the fallback 124 BPM gives about 23226.
    const Case cases[] = {
        {"120 BPM", Transport::withTempo, 120.0, 24000.0},
        {"60 BPM", Transport::withTempo, 60.0, 48000.0},
        {"no transport: 124 BPM", Transport::none, 0.0, 60.0 / 124.0 * sampleRate},
        {"transport without tempo: 124 BPM", Transport::withoutTempo, 0.0, 60.0 / 124.0 * sampleRate},
        {"400 BPM limited to 300", Transport::withTempo, 400.0, 9600.0},
        {"10 BPM limited to 20", Transport::withTempo, 10.0, 144000.0},
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.what);
        const auto plugin = quarterNoteDelay();
        ASSERT_NE (plugin, nullptr);
        ProcessBlock block (2, blockSize);
        applyTransport (block, row.transport, row.bpm);

        // The input runs 2000 samples past the expected echo, so even the 144000-sample case ends
        // after its echo, with room for the tolerance.
        auto input = silence (impulseAt + static_cast<size_t> (row.expectedDelay) + 2000);
        input[0][impulseAt] = input[1][impulseAt] = 1.0f;
        const auto output = claphost::BlockRenderer (*plugin, block).render (input, blockSize);
        ASSERT_TRUE (output.has_value());

        EXPECT_NEAR (echoDelay (*output), row.expectedDelay, delayTolerance)
            << "expected the first echo " << row.expectedDelay << " samples after the impulse";
    }
}

TEST (Tempo, NonFiniteTempoIsIgnoredAndTheLastTempoStays)
{
    // NaN and both infinities each get a fresh instance.
    for (const double badTempo : {std::nan (""), HUGE_VAL, -HUGE_VAL})
    {
        SCOPED_TRACE ("tempo " + std::to_string (badTempo));
        const auto plugin = quarterNoteDelay();
        ASSERT_NE (plugin, nullptr);
        ProcessBlock block (2, blockSize);
        claphost::BlockRenderer renderer (*plugin, block);

        // A valid tempo comes first and is held for impulseAt samples, so the delay has settled at
        // 24000 samples before the bad tempo arrives.
        block.setTempo (120.0);
        const auto settled = renderer.render (silence (impulseAt), blockSize);
        ASSERT_TRUE (settled.has_value());

        block.setTempo (badTempo);
        // 24000 samples cover the 120 BPM echo and 2000 more give margin. The impulse opens this
        // render.
        auto input = silence (24000 + 2000);
        input[0][0] = input[1][0] = 1.0f;
        const auto rest = renderer.render (input, blockSize);
        ASSERT_TRUE (rest.has_value());

        // Joining the two renders puts the second render's impulse at index impulseAt, the point
        // echoDelay measures from.
        Channels output = *settled;
        for (size_t channel = 0; channel < output.size(); ++channel)
            output[channel].insert (output[channel].end(), (*rest)[channel].begin(), (*rest)[channel].end());

        EXPECT_TRUE (allFinite (output)) << "a non-finite tempo let non-finite samples out";
        // An echo still at 24000 samples means the bad tempo left the 120 BPM delay untouched.
        EXPECT_NEAR (echoDelay (output), 24000.0, delayTolerance) << "expected the delay to stay at 120 BPM";
    }
}
