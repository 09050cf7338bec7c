#include "CorvaneHost.h"
#include "HostValues.h"
#include "ParameterIds.h"

#include "BlockRenderer.h"
#include "PortConfigurator.h"
#include "ProcessBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
    using claphost::BufferMode;
    using claphost::Channels;
    using claphost::ProcessBlock;

    constexpr double sampleRate = 48000.0;
    constexpr uint32_t blockSize = 256;

    // Two unrelated tones per channel, loud enough to reach the clipper knee.
    Channels testSignal (uint32_t channelCount, size_t length)
    {
        Channels signal (channelCount, std::vector<float> (length));
        for (uint32_t channel = 0; channel < channelCount; ++channel)
            for (size_t i = 0; i < length; ++i)
            {
                const auto t = static_cast<double> (i) / sampleRate;
                signal[channel][i] = static_cast<float> (0.5 * std::sin (2.0 * M_PI * (220.0 + 110.0 * channel) * t) +
                                                         0.3 * std::sin (2.0 * M_PI * 3150.0 * t));
            }
        return signal;
    }

    // Every stage of the chain in use.
    void useEveryStage (claphost::HostedPlugin& plugin)
    {
        CorvaneHost::setParams (plugin, {{ParamId::filter, HostValue::filter (-0.3)},
                                         {ParamId::resonance, 0.6},
                                         {ParamId::delay, 0.5},
                                         {ParamId::delayTime, HostValue::sixteenth},
                                         {ParamId::reverb, 0.4},
                                         {ParamId::output, HostValue::output (-3.0)}});
    }

    bool switchToMono (const claphost::HostedPlugin& plugin)
    {
        return claphost::PortConfigurator (plugin, CLAP_EXT_CONFIGURABLE_AUDIO_PORTS)
            .apply ({{true, 0, 1, CLAP_PORT_MONO}, {false, 0, 1, CLAP_PORT_MONO}});
    }
} // namespace

TEST (Process, BeforeActivationIsAnError)
{
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    ProcessBlock block (2, blockSize);
    EXPECT_EQ (plugin->process (block, blockSize), CLAP_PROCESS_ERROR);
}

TEST (Process, MissingBuffersAreAnErrorAndDoNoHarm)
{
    struct Case
    {
        const char* what;
        void (*breakIt) (clap_process_t& process, clap_audio_buffer_t& input, clap_audio_buffer_t& output,
                         float** noChannels);
    };
    const Case cases[] = {
        {"no output buffer list",
         [] (clap_process_t& p, clap_audio_buffer_t&, clap_audio_buffer_t&, float**) { p.audio_outputs = nullptr; }},
        {"no input buffer list",
         [] (clap_process_t& p, clap_audio_buffer_t&, clap_audio_buffer_t&, float**) { p.audio_inputs = nullptr; }},
        {"output without channel pointers",
         [] (clap_process_t&, clap_audio_buffer_t&, clap_audio_buffer_t& out, float**) { out.data32 = nullptr; }},
        {"input without channel pointers",
         [] (clap_process_t&, clap_audio_buffer_t& in, clap_audio_buffer_t&, float**) { in.data32 = nullptr; }},
        {"null output channels",
         [] (clap_process_t&, clap_audio_buffer_t&, clap_audio_buffer_t& out, float** none) { out.data32 = none; }},
        {"null input channels",
         [] (clap_process_t&, clap_audio_buffer_t& in, clap_audio_buffer_t&, float** none) { in.data32 = none; }},
    };

    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (CorvaneHost::start (*plugin, sampleRate, blockSize));
    ProcessBlock block (2, blockSize);

    for (const auto& row : cases)
    {
        auto process = block.prepare (blockSize);
        auto input = *process.audio_inputs;
        auto output = *process.audio_outputs;
        float* noChannels[] = {nullptr, nullptr};
        process.audio_inputs = &input;
        process.audio_outputs = &output;
        row.breakIt (process, input, output, noChannels);

        EXPECT_EQ (plugin->process (process), CLAP_PROCESS_ERROR) << row.what;
    }

    std::fill_n (block.input (0), blockSize, 0.5f);
    std::fill_n (block.input (1), blockSize, 0.5f);
    ASSERT_EQ (plugin->process (block, blockSize), CLAP_PROCESS_CONTINUE) << "a good block after the bad ones";
    EXPECT_FLOAT_EQ (block.output (1)[blockSize - 1], 0.5f);
}

TEST (Process, InPlaceAndSeparateBuffersGiveTheSameOutput)
{
    for (const uint32_t channelCount : {2u, 1u})
    {
        SCOPED_TRACE (std::to_string (channelCount) + " channels");
        const auto input = testSignal (channelCount, 24000);
        std::vector<Channels> outputs;

        for (const auto mode : {BufferMode::separate, BufferMode::inPlace})
        {
            const auto plugin = CorvaneHost::create();
            ASSERT_NE (plugin, nullptr);
            if (channelCount == 1)
            {
                ASSERT_TRUE (switchToMono (*plugin));
            }
            useEveryStage (*plugin);
            ASSERT_TRUE (CorvaneHost::start (*plugin, sampleRate, blockSize));

            ProcessBlock block (channelCount, blockSize, mode);
            const auto output = claphost::BlockRenderer (*plugin, block).render (input, blockSize);
            ASSERT_TRUE (output.has_value());
            outputs.push_back (*output);
        }

        for (uint32_t channel = 0; channel < channelCount; ++channel)
        {
            const auto& separate = outputs[0][channel];
            const auto& inPlace = outputs[1][channel];
            const auto firstDifference = std::mismatch (separate.begin(), separate.end(), inPlace.begin());
            EXPECT_TRUE (firstDifference.first == separate.end())
                << "channel " << channel << " differs first at sample " << (firstDifference.first - separate.begin())
                << ": separate " << *firstDifference.first << ", in place " << *firstDifference.second;
        }
    }
}

TEST (Process, MonoLayoutProcessesOneChannel)
{
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (switchToMono (*plugin));
    CorvaneHost::setParams (*plugin, {{ParamId::output, HostValue::output (-6.0)}});
    ASSERT_TRUE (CorvaneHost::start (*plugin, sampleRate, blockSize));

    ProcessBlock block (1, blockSize);
    const auto output =
        claphost::BlockRenderer (*plugin, block).render (CorvaneHost::constantSignal (1, 4096, 0.5f), blockSize);
    ASSERT_TRUE (output.has_value());
    EXPECT_NEAR (output->at (0).back(), 0.5 * HostValue::gain (-6.0), 1e-4) << "an idle mono plug-in applies the level";
}

TEST (Process, MonoEchoIsTheMeanOfBothDelaySlots)
{
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (switchToMono (*plugin));
    CorvaneHost::setParams (*plugin, {{ParamId::delay, 1.0}, {ParamId::delayTime, HostValue::quarter}});
    ASSERT_TRUE (CorvaneHost::start (*plugin, sampleRate, blockSize));

    ProcessBlock block (1, blockSize);
    block.setTempo (120.0);
    // The delay time glides from 124 BPM to 120 BPM for 14400 samples; the echo comes long after.
    auto input = CorvaneHost::constantSignal (1, 26000, 0.0f);
    input[0][0] = 1.0f;
    const auto output = claphost::BlockRenderer (*plugin, block).render (input, blockSize);
    ASSERT_TRUE (output.has_value());

    // The left slot's first echo at full height, the right slot silent: half height, below the clipper knee.
    EXPECT_NEAR (output->at (0)[24000], 0.5, 1e-3);
    EXPECT_NEAR (output->at (0)[23999], 0.0, 1e-3);
}
