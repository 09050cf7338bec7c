// The whole engine's output for a table of layouts, rates, block sizes and automation, each
// reduced to a 64-bit fingerprint of its float bytes. The figures were recorded from the engine
// built on juce::Reverb; work on the engine's speed must leave every bit of it as it was.
//
// When a change of the sound is intended, each failing row's message gives the new figure to
// put in the table.
#include "EngineHarness.h"

#include "OutputFingerprint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

using namespace EngineHarness;

namespace
{
    enum class Automation
    {
        steady,      // every stage on, nothing moves
        reverbSweep, // "reverb" and "output" move every block: room-size updates, ramps in every chunk
        random       // random settings, tempi, block sizes and a reset, from a fixed seed
    };

    struct Case
    {
        const char* name;
        bool mono;
        double sampleRate;
        int preparedBlock;
        int hostBlock; // the largest host block; random automation draws sizes from 1 up to it
        Automation automation;
        uint64_t expected;
    };

    Settings everyStageActive()
    {
        Settings settings;
        settings.filter = -0.4f;
        settings.resonance = 0.6f;
        settings.delay = 0.5f;
        settings.delayTime = 1;
        settings.reverb = 0.5f;
        settings.output = -3.0f;
        return settings;
    }

    Settings randomSettings (juce::Random& random)
    {
        Settings settings;
        // A third of the draws leave the filter at its centre, where it is out of circuit.
        settings.filter = random.nextInt (3) == 0 ? 0.0f : 2.0f * random.nextFloat() - 1.0f;
        settings.resonance = random.nextFloat();
        settings.delay = random.nextFloat();
        settings.delayTime = random.nextInt (4);
        settings.reverb = random.nextFloat();
        settings.output = -24.0f + 30.0f * random.nextFloat();
        return settings;
    }

    // Two seconds of noise, then a second of silence in which the tails ring out.
    uint64_t render (const Case& c)
    {
        CorvaneProcessor processor;
        FixedTempoPlayHead playHead (120.0);
        if (c.mono)
            useMonoLayout (processor);
        apply (processor, everyStageActive());
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (c.sampleRate, c.preparedBlock);

        const auto loud = static_cast<size_t> (2.0 * c.sampleRate);
        const auto length = loud + static_cast<size_t> (c.sampleRate);
        Stereo audio (length);
        const auto noiseLeft = noise (loud, 0.5f, 11);
        const auto noiseRight = noise (loud, 0.5f, 12);
        std::copy (noiseLeft.begin(), noiseLeft.end(), audio.left.begin());
        std::copy (noiseRight.begin(), noiseRight.end(), audio.right.begin());

        juce::Random random (2024);
        auto resetDone = false;
        for (int start = 0, blockIndex = 0; start < audio.size(); ++blockIndex)
        {
            auto size = c.hostBlock;
            if (c.automation == Automation::reverbSweep)
            {
                auto settings = everyStageActive();
                settings.reverb = static_cast<float> ((blockIndex * 7) % 101) / 100.0f;
                settings.output = -12.0f + static_cast<float> (blockIndex % 13);
                apply (processor, settings);
            }
            else if (c.automation == Automation::random)
            {
                size = 1 + random.nextInt (c.hostBlock);
                if (random.nextInt (4) == 0)
                    apply (processor, randomSettings (random));
                if (random.nextInt (50) == 0)
                    playHead.bpm = 20.0 + 300.0 * random.nextDouble();
                if (!resetDone && start > audio.size() / 2)
                {
                    processor.reset();
                    resetDone = true;
                }
            }

            size = std::min (size, audio.size() - start);
            process (processor, audio.left.data() + start, c.mono ? nullptr : audio.right.data() + start, size, size);
            start += size;
        }

        OutputFingerprint fingerprint;
        fingerprint.add (audio.left.data(), static_cast<size_t> (audio.size()));
        if (!c.mono)
            fingerprint.add (audio.right.data(), static_cast<size_t> (audio.size()));
        return fingerprint.get();
    }

    const Case cases[] = {
        {"stereo 48 kHz, blocks of 256", false, 48000.0, 256, 256, Automation::steady, 0x40dae0849696da6bull},
        {"stereo 44.1 kHz, blocks of 32, reverb sweep", false, 44100.0, 32, 32, Automation::reverbSweep,
         0x1ec155250101f754ull},
        {"mono 48 kHz, blocks of 256", true, 48000.0, 256, 256, Automation::steady, 0xb4ac5ed40955cd4eull},
        {"mono 96 kHz, random blocks up to 64", true, 96000.0, 64, 64, Automation::random, 0x10317e05c0447f86ull},
        {"stereo 8 kHz, random blocks up to 17", false, 8000.0, 17, 17, Automation::random, 0x39c0ebbc59fc1d52ull},
        {"stereo 384 kHz, blocks of 4096", false, 384000.0, 4096, 4096, Automation::steady, 0xe50e0265986cc76eull},
        {"stereo 22.05 kHz, blocks of 1, random", false, 22050.0, 1, 1, Automation::random, 0x46a4240e6d44018dull},
        {"stereo 48 kHz, prepared 512, random blocks up to 1300", false, 48000.0, 512, 1300, Automation::random,
         0xf032e72e0b8aaaf9ull},
        {"mono 11.025 kHz, blocks of 3, reverb sweep", true, 11025.0, 3, 3, Automation::reverbSweep,
         0x3bac93cb153e042eull},
        {"stereo 96 kHz, random blocks up to 2048", false, 96000.0, 1024, 2048, Automation::random,
         0x07e80a5e8cb3c98eull},
    };
} // namespace

TEST (EngineOutput, EqualsTheRecordedFingerprints)
{
#if !defined(__x86_64__)
    // The figures are x86-64's. Elsewhere the C library's tanf, which sets the filter's
    // coefficients, may round a moving cutoff's last bit differently: tests/architectures holds
    // such a build's renders to x86-64's within the bound it states.
    GTEST_SKIP() << "the recorded figures are x86-64's";
#endif
    for (const auto& c : cases)
    {
        const auto rendered = render (c);
        EXPECT_EQ (OutputFingerprint::hex (rendered), OutputFingerprint::hex (c.expected))
            << c.name << ": rendered " << OutputFingerprint::hex (rendered);
    }
}
