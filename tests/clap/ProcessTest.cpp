/*
 * Exercises the hosted plug-in's process call through a CLAP test host. It covers calls made
 * before activation, activation limits, and process calls with broken buffer lists, all of which
 * must return CLAP_PROCESS_ERROR or be refused. It also requires bit-for-bit equal output across
 * buffer arrangements, mono layouts, and long calls that the host splits into pieces. Each test
 * creates a fresh plug-in with CorvaneHost::create, sets parameters and switches ports, then
 * starts it. It then renders through a ProcessBlock or through a hand-built clap_process_t, and
 * compares against a reference. The helpers below supply a shared signal, shared settings and the
 * mono port switch, and the tests always call them before start.
 */
#include "CorvaneHost.h"
#include "HostValues.h"
#include "ParameterIds.h"

#include "BlockRenderer.h"
#include "InputEventList.h"
#include "OutputEventList.h"
#include "PluginParams.h"
#include "PortConfigurator.h"
#include "ProcessBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
    using claphost::BufferMode;
    using claphost::Channels;
    using claphost::ProcessBlock;

    // Every test that names no rate or block size of its own uses these two values. testSignal
    // divides by sampleRate, so its tone frequencies are in hertz at 48 kHz.
    constexpr double sampleRate = 48000.0;
    constexpr uint32_t blockSize = 256;

    // Two unrelated tones per channel, loud enough to reach the clipper knee.
    Channels testSignal (uint32_t channelCount, size_t length)
    {
        // channelCount vectors of length zeroed samples, filled in place below.
        Channels signal (channelCount, std::vector<float> (length));
        for (uint32_t channel = 0; channel < channelCount; ++channel)
            for (size_t i = 0; i < length; ++i)
            {
                // Time in seconds of sample i; for example, i = 24000 gives t = 0.5.
                const auto t = static_cast<double> (i) / sampleRate;
                // Channel c gets a tone at 220 + 110c Hz (220 Hz left, 330 Hz right) plus a 3150
                // Hz tone shared by all channels. The peaks add to at most 0.8, so every sample
                // stays within ±0.8.
                signal[channel][i] = static_cast<float> (0.5 * std::sin (2.0 * M_PI * (220.0 + 110.0 * channel) * t) +
                                                         0.3 * std::sin (2.0 * M_PI * 3150.0 * t));
            }
        return signal;
    }

    // Every stage of the chain in use.
    void useEveryStage (claphost::HostedPlugin& plugin)
    {
        // Every test that uses this calls it before start, so these settings hold from the first
        // processed frame.
        CorvaneHost::setParams (plugin, {{ParamId::filter, HostValue::filter (-0.3)},
                                         {ParamId::resonance, 0.6},
                                         {ParamId::delay, 0.5},
                                         {ParamId::delayTime, HostValue::sixteenth},
                                         {ParamId::reverb, 0.4},
                                         {ParamId::output, HostValue::output (-3.0)}});
    }

    // Requests one mono input port and one mono output port at port index 0, and returns whether
    // the plug-in accepted them. The tests call it before start, since CLAP allows port
    // configuration only while the plug-in is deactivated.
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
    // Two channels of blockSize frames. The call must fail without the plug-in ever having been
    // activated.
    ProcessBlock block (2, blockSize);
    EXPECT_EQ (plugin->process (block, blockSize), CLAP_PROCESS_ERROR);
}

// Hosts pass any double; JUCE's own DSP can't size itself for rates far outside what
// audio hardware offers (its reverb reads outside its buffers below about 200 Hz).
TEST (Process, ActivationTakesAudioRatesAndRefusesTheRest)
{
    struct Case
    {
        double sampleRate;
        uint32_t maxFrames;
        bool accepted;
    };
    // The table sets the accepted range at 1000 Hz to 1e6 Hz inclusive, with at least one frame.
    // It refuses 999 Hz, 2e6 Hz, zero, negative, NaN and infinite rates, and also a maximum of
    // zero frames.
    const Case cases[] = {
        {1000.0, 512, true},   {8000.0, 512, true},         {11025.0, 512, true},   {384000.0, 512, true},
        {768000.0, 512, true}, {1.0e6, 512, true},          {48000.0, 1, true},     {999.0, 512, false},
        {195.0, 512, false},   {1.0, 512, false},           {0.0, 512, false},      {-48000.0, 512, false},
        {2.0e6, 512, false},   {std::nan (""), 512, false}, {HUGE_VAL, 512, false}, {48000.0, 0, false},
    };

    for (const auto& c : cases)
    {
        const auto plugin = CorvaneHost::create();
        ASSERT_NE (plugin, nullptr);
        // The minimum frame count is 1. The streamed text names the failing row. Each row uses a
        // fresh plug-in, so a refusal cannot carry over to the next row.
        EXPECT_EQ (plugin->activate (c.sampleRate, 1, c.maxFrames), c.accepted)
            << c.sampleRate << " Hz, " << c.maxFrames << " frames at most";
        if (!c.accepted)
            continue;

        ASSERT_TRUE (plugin->startProcessing());
        ProcessBlock block (2, c.maxFrames);
        // Opposite constant levels on the two channels, over the full maxFrames. An accepted
        // activation must therefore also process its largest allowed call.
        std::fill_n (block.input (0), c.maxFrames, 0.5f);
        std::fill_n (block.input (1), c.maxFrames, -0.5f);
        EXPECT_EQ (plugin->process (block, c.maxFrames), CLAP_PROCESS_CONTINUE) << c.sampleRate << " Hz";
    }
}

TEST (Process, MissingBuffersAreAnErrorAndDoNoHarm)
{
    struct Case
    {
        const char* what;
        // breakIt damages one part of the call: the process struct, the copied input or output
        // description, or the channel lists, using noChannels as a list of null channel pointers.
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
        // prepare gives a well-formed call. The next lines repoint it at copies of the buffer
        // descriptions, so breakIt damages only this row's copies, and the block stays intact for
        // the later rows and the final good call.
        auto process = block.prepare (blockSize);
        auto input = *process.audio_inputs;
        auto output = *process.audio_outputs;
        // Two null entries, matching the block's two channels, for the "null channels" rows. The
        // array lives only for this iteration.
        float* noChannels[] = {nullptr, nullptr};
        process.audio_inputs = &input;
        process.audio_outputs = &output;
        row.breakIt (process, input, output, noChannels);

        EXPECT_EQ (plugin->process (process), CLAP_PROCESS_ERROR) << row.what;
    }

    std::fill_n (block.input (0), blockSize, 0.5f);
    std::fill_n (block.input (1), blockSize, 0.5f);
    // After six refused calls, an ordinary call must still be accepted.
    ASSERT_EQ (plugin->process (block, blockSize), CLAP_PROCESS_CONTINUE) << "a good block after the bad ones";
    // With default parameters, a constant 0.5 input must come out as 0.5 by the block's last
    // frame.
    EXPECT_FLOAT_EQ (block.output (1)[blockSize - 1], 0.5f);
}

TEST (Process, InPlaceAndSeparateBuffersGiveTheSameOutput)
{
    for (const uint32_t channelCount : {2u, 1u})
    {
        SCOPED_TRACE (std::to_string (channelCount) + " channels");
        // Half a second of signal at 48 kHz, rendered in 256-frame calls.
        const auto input = testSignal (channelCount, 24000);
        std::vector<Channels> outputs;

        // The loop order puts the separate-buffer output in outputs[0] and the in-place output in
        // outputs[1]; the comparison below relies on that order.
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
            // Exact float comparison with no tolerance. The streamed message is only evaluated
            // when the expectation fails, so it never dereferences an end iterator.
            const auto firstDifference = std::mismatch (separate.begin(), separate.end(), inPlace.begin());
            EXPECT_TRUE (firstDifference.first == separate.end())
                << "channel " << channel << " differs first at sample " << (firstDifference.first - separate.begin())
                << ": separate " << *firstDifference.first << ", in place " << *firstDifference.second;
        }
    }
}

// A host may hand over other channel memory at every call while keeping the same lists of channel
// pointers: separate buffers, in place, each output on the other side's input, one output on an
// input. The binding checks a call's channels once for all the pieces its events split it into;
// every call must still be read and written as its own channels are, equal bit for bit to a host
// that always gives separate buffers.
TEST (Process, ChannelsRearrangedBetweenCallsOfTheSameListsAreFollowed)
{
    struct Arrangement
    {
        const char* what;
        // Indices into four buffers: the inputs' and the outputs' memory.
        size_t inputs[2];
        size_t outputs[2];
    };
    // The four indices name memory vectors 0 to 3. For example, {0, 1}, {1, 0} makes the left
    // output write into the right input's memory. Each row serves three consecutive calls. The
    // last row returns to separate buffers after all the others.
    const Arrangement arrangements[] = {
        {"separate", {0, 1}, {2, 3}},
        {"each output on the other side's input", {0, 1}, {1, 0}},
        {"in place", {0, 1}, {0, 1}},
        {"the left output on the right input", {0, 1}, {1, 2}},
        {"separate in other memory", {2, 3}, {0, 1}},
        {"each output on the other side's input, other memory", {2, 3}, {3, 2}},
        {"separate", {0, 1}, {2, 3}},
    };
    constexpr uint32_t frames = 256;
    constexpr size_t callsPerArrangement = 3;
    // 7 arrangements × 3 calls gives 21 calls, so each channel's input is 21 × 256 = 5376 frames
    // long.
    const auto callCount = std::size (arrangements) * callsPerArrangement;
    const auto input = testSignal (2, frames * callCount);

    // rearranged is fed the hand-built call below, and reference is fed a ProcessBlock with
    // separate buffers. Both get the same settings, events and input.
    const auto rearranged = CorvaneHost::create();
    const auto reference = CorvaneHost::create();
    ASSERT_TRUE (rearranged && reference);
    for (auto* plugin : {rearranged.get(), reference.get()})
    {
        useEveryStage (*plugin);
        ASSERT_TRUE (CorvaneHost::start (*plugin, sampleRate, frames));
    }

    ProcessBlock separate (2, frames);
    claphost::InputEventList events;
    // Level moves inside every call, so each is rendered in pieces.
    for (uint32_t at = 13; at < frames; at += 40)
        for (auto* list : {&events, &separate.inputEvents()})
            list->addParamValue (at, ParamId::output, HostValue::output (-12.0 + 0.01 * at));

    // The channel memory that every arrangement points into. Only the entries of inputList and
    // outputList change between calls; the list addresses themselves stay fixed.
    std::vector<std::vector<float>> memory (4, std::vector<float> (frames));
    float* inputList[2] = {};
    float* outputList[2] = {};
    clap_audio_buffer_t inputBuffer{};
    inputBuffer.data32 = inputList;
    inputBuffer.channel_count = 2;
    clap_audio_buffer_t outputBuffer{};
    outputBuffer.data32 = outputList;
    outputBuffer.channel_count = 2;
    // Set up once. Only steady_time and the channel pointer entries change from call to call.
    clap_process_t process{};
    process.frames_count = frames;
    process.audio_inputs = &inputBuffer;
    process.audio_outputs = &outputBuffer;
    process.audio_inputs_count = 1;
    process.audio_outputs_count = 1;
    process.in_events = events.clapEvents();
    claphost::OutputEventList outEvents;
    process.out_events = outEvents.clapEvents();

    for (size_t call = 0; call < callCount; ++call)
    {
        // call / 3 picks the row: calls 0–2 use row 0, calls 3–5 use row 1, and so on.
        const auto& arrangement = arrangements[call / callsPerArrangement];
        // The offset into the input signal; for example, call 4 starts at frame 1024.
        const auto from = static_cast<std::ptrdiff_t> (call * frames);
        for (size_t channel = 0; channel < 2; ++channel)
        {
            // Both channel pointers are set before that channel's input is copied in. The copies
            // write only input memory, so each input is complete before process runs, even where
            // an output later overwrites it.
            inputList[channel] = memory[arrangement.inputs[channel]].data();
            outputList[channel] = memory[arrangement.outputs[channel]].data();
            std::copy_n (input[channel].begin() + from, frames, inputList[channel]);
            std::copy_n (input[channel].begin() + from, frames, separate.input (static_cast<uint32_t> (channel)));
        }
        // Advances by one call's frames, as a continuous stream would; for example, call 2 starts
        // at 512.
        process.steady_time = static_cast<int64_t> (call * frames);
        ASSERT_EQ (rearranged->process (process), CLAP_PROCESS_CONTINUE) << arrangement.what;
        ASSERT_EQ (reference->process (separate, frames), CLAP_PROCESS_CONTINUE);

        for (uint32_t channel = 0; channel < 2; ++channel)
        {
            const auto* expected = separate.output (channel);
            // Read after process. Where an output aliases an input, this memory now holds the
            // output.
            const auto* actual = outputList[channel];
            const auto difference = std::mismatch (expected, expected + frames, actual);
            EXPECT_TRUE (difference.first == expected + frames)
                << "call " << call << " (" << arrangement.what << "), channel " << channel << ": first at frame "
                << (difference.first - expected) << ", " << *difference.second << " where separate buffers give "
                << *difference.first;
        }
    }
}

TEST (Process, MonoLayoutProcessesOneChannel)
{
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (switchToMono (*plugin));
    // Only the output level is set; every other parameter keeps its default.
    CorvaneHost::setParams (*plugin, {{ParamId::output, HostValue::output (-6.0)}});
    ASSERT_TRUE (CorvaneHost::start (*plugin, sampleRate, blockSize));

    ProcessBlock block (1, blockSize);
    // 4096 frames is sixteen 256-frame calls.
    const auto output =
        claphost::BlockRenderer (*plugin, block).render (CorvaneHost::constantSignal (1, 4096, 0.5f), blockSize);
    ASSERT_TRUE (output.has_value());
    // The last sample is checked, after the whole render, against 0.5 × gain(-6).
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
    // At 120 BPM a quarter note lasts 0.5 s, which is 24000 samples at 48 kHz. That is the frame
    // checked below.
    block.setTempo (120.0);
    // The delay time glides from 124 BPM to 120 BPM for 14400 samples; the echo comes long after.
    auto input = CorvaneHost::constantSignal (1, 26000, 0.0f);
    // A single impulse at frame 0, with silence everywhere else.
    input[0][0] = 1.0f;
    const auto output = claphost::BlockRenderer (*plugin, block).render (input, blockSize);
    ASSERT_TRUE (output.has_value());

    // The left slot's first echo at full height, the right slot silent: half height, below the clipper knee.
    EXPECT_NEAR (output->at (0)[24000], 0.5, 1e-3);
    // The frame just before the echo must still be silent.
    EXPECT_NEAR (output->at (0)[23999], 0.0, 1e-3);
}

// Hosts do send more frames than they promised at activation; dropping the call would leave
// a gap in the audio, so it is processed in pieces of the promised size.
TEST (Process, ACallLongerThanTheActivatedMaximumIsProcessedInPieces)
{
    constexpr uint32_t longCall = 1000;
    // 256 + 256 + 256 + 232 = 1000: the promised size three times, then the remainder.
    const uint32_t pieces[] = {256, 256, 256, 232};
    const auto input = testSignal (2, longCall);

    // Both plug-ins are activated for at most 256 frames. whole receives one 1000-frame call, and
    // inPieces receives the pieces from the host. Their outputs must match bit for bit.
    const auto whole = CorvaneHost::create();
    const auto inPieces = CorvaneHost::create();
    ASSERT_TRUE (whole && inPieces);
    for (auto* plugin : {whole.get(), inPieces.get()})
    {
        useEveryStage (*plugin);
        ASSERT_TRUE (CorvaneHost::start (*plugin, sampleRate, blockSize));
    }

    ProcessBlock longBlock (2, longCall);
    for (uint32_t channel = 0; channel < 2; ++channel)
        std::copy (input[channel].begin(), input[channel].end(), longBlock.input (channel));
    const auto status = whole->process (longBlock, longCall);
    ASSERT_EQ (status, CLAP_PROCESS_CONTINUE) << "expected a call of " << longCall << " frames after activation with "
                                              << blockSize << " to be processed, got status " << status;

    ProcessBlock shortBlock (2, blockSize);
    Channels expected (2, std::vector<float> (longCall));
    uint32_t start = 0;
    for (const auto frames : pieces)
    {
        for (uint32_t channel = 0; channel < 2; ++channel)
            std::copy_n (input[channel].begin() + static_cast<std::ptrdiff_t> (start), frames,
                         shortBlock.input (channel));
        ASSERT_EQ (inPieces->process (shortBlock, frames), CLAP_PROCESS_CONTINUE) << "piece at " << start;
        for (uint32_t channel = 0; channel < 2; ++channel)
            std::copy_n (shortBlock.output (channel), frames,
                         expected[channel].begin() + static_cast<std::ptrdiff_t> (start));
        // The piece starts are 0, 256, 512 and 768.
        start += frames;
    }

    for (uint32_t channel = 0; channel < 2; ++channel)
    {
        const auto* const actual = longBlock.output (channel);
        // Exact comparison. The streamed values are read only on failure.
        const auto firstDifference = std::mismatch (expected[channel].begin(), expected[channel].end(), actual);
        EXPECT_TRUE (firstDifference.first == expected[channel].end())
            << "channel " << channel << " differs first at frame "
            << (firstDifference.first - expected[channel].begin()) << ": in pieces " << *firstDifference.first
            << ", in one call " << *firstDifference.second;
    }
}

TEST (Process, EventsOfALongCallApplyFromItsStart)
{
    constexpr uint32_t longCall = 1000;
    // The output level glides from 0 dB to -24 dB over 2400 samples, from the call's first frame.
    constexpr double rampSamples = 0.05 * sampleRate;
    // A linear move from 0.25 toward 0.25 × gain(-24). frame + 1 counts frame 0 as one step taken;
    // for example, frame 999 is 1000/2400 of the way.
    const auto levelAfter = [] (uint32_t frame)
    { return 0.25 * (1.0 - (1.0 - HostValue::gain (-24.0)) * (frame + 1) / rampSamples); };

    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (CorvaneHost::start (*plugin, sampleRate, blockSize));

    ProcessBlock block (2, longCall);
    for (uint32_t channel = 0; channel < 2; ++channel)
        std::fill_n (block.input (channel), longCall, 0.25f);
    // One value event at the call's first frame, with the input held at a constant 0.25.
    block.inputEvents().addParamValue (0, ParamId::output, HostValue::output (-24.0));
    ASSERT_EQ (plugin->process (block, longCall), CLAP_PROCESS_CONTINUE);

    // After the call, the parameter must read the new value, to within 1e-6.
    EXPECT_NEAR (claphost::PluginParams (*plugin).value (ParamId::output).value_or (-1.0), HostValue::output (-24.0),
                 1e-6);
    // The frames straddle the 256-frame boundaries. The glide must continue across them, not
    // restart at each one.
    for (const uint32_t frame : {0u, 255u, 256u, 511u, 767u, 768u, 999u})
        EXPECT_NEAR (block.output (0)[frame], levelAfter (frame), 1e-3) << "frame " << frame;
}

// The parameters follow the host's events even when the audio of the same call can't be
// processed: the host considers them delivered and won't send them again.
TEST (Process, EventsOfARefusedCallStillApply)
{
    struct Case
    {
        const char* what;
        void (*breakIt) (clap_process_t& process, clap_audio_buffer_t& input, clap_audio_buffer_t& output);
    };
    // Each row refuses the call in a different way, but the events still reach the plug-in.
    const Case cases[] = {
        {"output without channel pointers",
         [] (clap_process_t&, clap_audio_buffer_t&, clap_audio_buffer_t& out) { out.data32 = nullptr; }},
        {"input without channel pointers",
         [] (clap_process_t&, clap_audio_buffer_t& in, clap_audio_buffer_t&) { in.data32 = nullptr; }},
        {"one output channel of two",
         [] (clap_process_t&, clap_audio_buffer_t&, clap_audio_buffer_t& out) { out.channel_count = 1; }},
        {"no output buffer list",
         [] (clap_process_t& p, clap_audio_buffer_t&, clap_audio_buffer_t&) { p.audio_outputs = nullptr; }},
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.what);
        const auto plugin = CorvaneHost::create();
        ASSERT_NE (plugin, nullptr);
        ASSERT_TRUE (CorvaneHost::start (*plugin, sampleRate, blockSize));

        ProcessBlock block (2, blockSize);
        // Both values differ from their defaults, so a change can only come from these events.
        block.inputEvents().addParamValue (0, ParamId::resonance, 0.75);
        block.inputEvents().addParamValue (0, ParamId::output, HostValue::output (-12.0));
        // Same setup as above: breakIt damages copies of the buffer descriptions, never the block
        // itself.
        auto process = block.prepare (blockSize);
        auto input = *process.audio_inputs;
        auto output = *process.audio_outputs;
        process.audio_inputs = &input;
        process.audio_outputs = &output;
        row.breakIt (process, input, output);

        // The audio is refused, yet the parameter checks below must still see both events applied.
        EXPECT_EQ (plugin->process (process), CLAP_PROCESS_ERROR);
        const claphost::PluginParams params (*plugin);
        EXPECT_NEAR (params.value (ParamId::resonance).value_or (-1.0), 0.75, 1e-6) << "resonance (default 0.25)";
        EXPECT_NEAR (params.value (ParamId::output).value_or (-1.0), HostValue::output (-12.0), 1e-6)
            << "output (default " << HostValue::output (0.0) << ")";
    }
}
