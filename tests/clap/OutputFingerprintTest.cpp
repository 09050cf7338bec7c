// The built plug-in's output through clap_entry, as a host gets it: parameter events, a
// transport and calls of several sizes. Each render is reduced to a 64-bit fingerprint of its
// float bytes, recorded from the plug-in built on juce::Reverb; work on the engine's or the
// adapter's speed must leave every bit as it was.
//
// When a change of the sound is intended, each failing row's message gives the new figure.
#include "CorvaneHost.h"
#include "HostValues.h"
#include "ParameterIds.h"

#include "PortConfigurator.h"
#include "ProcessBlock.h"

#include "OutputFingerprint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
    // A fixed pseudo-random sequence, the same with every standard library.
    class Sequence
    {
    public:
        explicit Sequence (uint32_t seed) : state (seed) {}

        uint32_t next()
        {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            return state;
        }

        // 0 ... 1
        double unit() { return static_cast<double> (next()) / 4294967295.0; }

    private:
        uint32_t state;
    };

    struct Case
    {
        const char* name;
        uint32_t channels;
        double sampleRate;
        uint32_t maxFrames;              // promised at activation
        std::vector<uint32_t> callSizes; // repeated in turn
        bool automate;                   // parameter events at the start of every fourth call
        uint64_t expected;
    };

    uint64_t render (const Case& c)
    {
        const auto plugin = CorvaneHost::create();
        if (plugin == nullptr)
            return 0;
        if (c.channels == 1)
        {
            const auto mono = claphost::PortConfigurator (*plugin, CLAP_EXT_CONFIGURABLE_AUDIO_PORTS)
                                  .apply ({{true, 0, 1, CLAP_PORT_MONO}, {false, 0, 1, CLAP_PORT_MONO}});
            EXPECT_TRUE (mono) << c.name;
        }
        CorvaneHost::setParams (*plugin, {{ParamId::filter, HostValue::filter (-0.3)},
                                          {ParamId::resonance, 0.6},
                                          {ParamId::delay, 0.5},
                                          {ParamId::delayTime, HostValue::dottedEighth},
                                          {ParamId::reverb, 0.4},
                                          {ParamId::output, HostValue::output (-3.0)}});
        if (!CorvaneHost::start (*plugin, c.sampleRate, c.maxFrames))
        {
            ADD_FAILURE() << c.name << ": not started";
            return 0;
        }

        // Room for calls longer than the activated maximum, which the adapter takes in pieces.
        const auto longestCall = *std::max_element (c.callSizes.begin(), c.callSizes.end());
        claphost::ProcessBlock block (c.channels, longestCall);
        block.setTempo (128.0);
        Sequence random (7);
        OutputFingerprint fingerprint;
        std::vector<float> output;

        // A second and a half of noise, then half a second of silence for the tails.
        const auto length = static_cast<size_t> (2.0 * c.sampleRate);
        const auto loud = static_cast<size_t> (1.5 * c.sampleRate);
        size_t callIndex = 0;
        for (size_t start = 0; start < length; ++callIndex)
        {
            const auto frames =
                static_cast<uint32_t> (std::min<size_t> (c.callSizes[callIndex % c.callSizes.size()], length - start));
            for (uint32_t channel = 0; channel < c.channels; ++channel)
                for (uint32_t i = 0; i < frames; ++i)
                    block.input (channel)[i] = start + i < loud ? static_cast<float> (random.unit() - 0.5) : 0.0f;

            // At the call's first frame: the figures were recorded when every event of a call took
            // effect there. Events within a call are held to renders of calls split at them
            // (SampleAccurateAutomation).
            if (c.automate && callIndex % 4 == 0)
            {
                block.inputEvents().addParamValue (0, ParamId::reverb, random.unit());
                block.inputEvents().addParamValue (0, ParamId::filter, random.unit());
                block.inputEvents().addParamValue (0, ParamId::output, random.unit());
            }

            const auto status = plugin->process (block, frames);
            block.inputEvents().clear();
            if (status == CLAP_PROCESS_ERROR)
            {
                ADD_FAILURE() << c.name << ": process failed at frame " << start;
                return 0;
            }
            for (uint32_t channel = 0; channel < c.channels; ++channel)
                fingerprint.add (block.output (channel), frames);
            start += frames;
        }
        return fingerprint.get();
    }
} // namespace

TEST (OutputFingerprint, EqualsTheRecordedRenders)
{
#if !defined(__x86_64__)
    // As the engine's recorded figures (EngineOutput.EqualsTheRecordedFingerprints), x86-64's.
    GTEST_SKIP() << "the recorded figures are x86-64's";
#endif
    const Case cases[] = {
        {"stereo 48 kHz, calls of 256", 2, 48000.0, 256, {256}, false, 0x0f1ed8baaac1c498ull},
        {"stereo 48 kHz, calls of 32, automated", 2, 48000.0, 256, {32}, true, 0x290feb86ab55ed2eull},
        {"stereo 44.1 kHz, calls of 16, automated", 2, 44100.0, 16, {16}, true, 0x0c792447803f85b6ull},
        {"mono 96 kHz, calls of 1 to 700, automated",
         1,
         96000.0,
         512,
         {1, 700, 64, 17, 512, 3},
         true,
         0x15d6d4a4368b75ffull},
        {"stereo 8 kHz, calls of 5 and 300", 2, 8000.0, 300, {5, 300}, false, 0x734055d84c03b584ull},
    };

    for (const auto& c : cases)
    {
        const auto rendered = render (c);
        EXPECT_EQ (OutputFingerprint::hex (rendered), OutputFingerprint::hex (c.expected))
            << c.name << ": rendered " << OutputFingerprint::hex (rendered);
    }
}
