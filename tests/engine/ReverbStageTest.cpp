// ReverbStage against juce::Reverb of the installed JUCE: the same calls on both, and every
// output sample compared bit for bit. The engine relies on the two being interchangeable, so a
// future JUCE whose reverb computes anything differently fails here first.
#include "dsp/ReverbStage.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
    using Parameters = juce::Reverb::Parameters;

    std::string describe (const Parameters& p)
    {
        std::ostringstream text;
        text << "room " << p.roomSize << ", damping " << p.damping << ", wet " << p.wetLevel << ", dry " << p.dryLevel
             << ", width " << p.width << ", freeze " << p.freezeMode;
        return text.str();
    }

    // The two reverbs side by side, fed the same calls. Each process call compares the
    // outputs and remembers the first difference.
    class Pair
    {
    public:
        void setSampleRate (double sampleRate)
        {
            ours.setSampleRate (sampleRate);
            reference.setSampleRate (sampleRate);
            note ("rate " + std::to_string (sampleRate));
        }

        void setParameters (const Parameters& parameters)
        {
            ours.setParameters (parameters);
            reference.setParameters (parameters);
            note (describe (parameters));
        }

        void reset()
        {
            ours.reset();
            reference.reset();
            note ("reset");
        }

        void processStereo (const float* inLeft, const float* inRight, int n)
        {
            std::vector<float> a (inLeft, inLeft + n), b (inRight, inRight + n);
            auto c = a, d = b;
            ours.processStereo (a.data(), b.data(), n);
            reference.processStereo (c.data(), d.data(), n);
            compare ("stereo left", a, c);
            compare ("stereo right", b, d);
            samplesDone += n;
        }

        void processMono (const float* in, int n)
        {
            std::vector<float> a (in, in + n);
            auto c = a;
            ours.processMono (a.data(), n);
            reference.processMono (c.data(), n);
            compare ("mono", a, c);
            samplesDone += n;
        }

        bool parametersAgree() const
        {
            const auto& a = ours.getParameters();
            const auto& b = reference.getParameters();
            return a.roomSize == b.roomSize && a.damping == b.damping && a.wetLevel == b.wetLevel &&
                   a.dryLevel == b.dryLevel && a.width == b.width && a.freezeMode == b.freezeMode;
        }

        // Empty while every sample so far agreed.
        const std::string& firstDifference() const { return difference; }

    private:
        void note (const std::string& call) { lastCalls = call; }

        void compare (const char* what, const std::vector<float>& got, const std::vector<float>& expected)
        {
            if (!difference.empty())
                return;
            for (size_t i = 0; i < got.size(); ++i)
                if (std::memcmp (&got[i], &expected[i], sizeof (float)) != 0)
                {
                    std::ostringstream text;
                    text.precision (9);
                    text << what << " differs at sample " << samplesDone + static_cast<long long> (i) << ": expected "
                         << expected[i] << " (juce::Reverb), got " << got[i] << "; last settings call: " << lastCalls;
                    difference = text.str();
                    return;
                }
        }

        ReverbStage ours;
        juce::Reverb reference;
        long long samplesDone = 0;
        std::string lastCalls = "none";
        std::string difference;
    };

    Parameters randomParameters (juce::Random& random)
    {
        Parameters p;
        p.roomSize = random.nextFloat();
        p.damping = random.nextFloat();
        p.wetLevel = random.nextFloat();
        p.dryLevel = random.nextFloat();
        p.width = random.nextFloat();
        // Mostly running, sometimes frozen, sometimes at the threshold itself.
        const auto mode = random.nextInt (8);
        p.freezeMode = mode == 0 ? 1.0f : mode == 1 ? 0.5f : mode == 2 ? random.nextFloat() : 0.0f;
        return p;
    }

    // Noise at a random level, or silence, in which tails decay through the denormal guard.
    void fillInput (juce::Random& random, std::vector<float>& left, std::vector<float>& right, int n)
    {
        const auto kind = random.nextInt (6);
        const auto level = kind == 0 ? 0.0f : kind == 1 ? 100.0f : random.nextFloat();
        for (int i = 0; i < n; ++i)
        {
            left[static_cast<size_t> (i)] = level * (2.0f * random.nextFloat() - 1.0f);
            right[static_cast<size_t> (i)] = level * (2.0f * random.nextFloat() - 1.0f);
        }
    }

    struct Session
    {
        double sampleRate; // 0: never set, the constructor's 44.1 kHz
        int largestBlock;
        double seconds;
        bool flushDenormals; // as the engine's callback runs, or with the processor's defaults
    };

    // Blocks of random sizes with settings changed between blocks and between the two halves
    // of a block, layouts switching between mono and stereo, a reset now and then, and the
    // rate changed once half-way.
    std::string run (const Session& s, int seed)
    {
        std::optional<juce::ScopedNoDenormals> flush;
        if (s.flushDenormals)
            flush.emplace();
        juce::Random random (seed);
        Pair pair;
        if (s.sampleRate > 0.0)
            pair.setSampleRate (s.sampleRate);

        const auto rate = s.sampleRate > 0.0 ? s.sampleRate : 44100.0;
        const auto total = static_cast<long long> (s.seconds * rate);
        std::vector<float> left (static_cast<size_t> (s.largestBlock)), right (left.size());
        auto rateChanged = false;

        for (long long done = 0; done < total;)
        {
            const auto n = 1 + random.nextInt (s.largestBlock);
            fillInput (random, left, right, n);

            if (random.nextInt (3) == 0)
                pair.setParameters (randomParameters (random));
            if (random.nextInt (200) == 0)
                pair.reset();
            if (!rateChanged && done > total / 2 && s.sampleRate > 0.0)
            {
                pair.setSampleRate (s.sampleRate * 0.5 + 1234.0);
                rateChanged = true;
            }

            const auto mono = random.nextInt (5) == 0;
            const auto split = random.nextInt (4) == 0 ? random.nextInt (n + 1) : n;
            for (const auto& [first, count] : {std::pair{0, split}, std::pair{split, n - split}})
            {
                if (count == 0)
                    continue;
                if (first > 0)
                    pair.setParameters (randomParameters (random));
                if (mono)
                    pair.processMono (left.data() + first, count);
                else
                    pair.processStereo (left.data() + first, right.data() + first, count);
            }

            if (!pair.firstDifference().empty())
                return pair.firstDifference();
            if (!pair.parametersAgree())
                return "getParameters differs";
            done += n;
        }
        return {};
    }
} // namespace

TEST (ReverbStage, EqualsJuceReverbBitForBit)
{
#if !JUCE_INTEL
    // juce::Reverb rounds its loops through 0.1 (JUCE_UNDENORMALISE) on Intel processors only;
    // the reverb stage does so on every processor, so that it sounds everywhere as it does on
    // x86-64 (tests/architectures holds an ARM64 build's renders to x86-64's).
    GTEST_SKIP() << "juce::Reverb is the reference only where JUCE_UNDENORMALISE rounds (Intel)";
#endif
    // rate, largest block, seconds, denormals flushed
    const Session sessions[] = {
        {48000.0, 256, 20.0, true}, {0.0, 512, 2.0, true},        {8000.0, 1, 1.0, true},
        {8000.0, 4096, 3.0, false}, {11025.0, 3, 1.0, true},      {22050.0, 17, 2.0, false},
        {44100.0, 32, 2.0, true},   {44100.0, 1024, 2.0, false},  {48000.0, 16, 2.0, false},
        {88200.0, 4096, 2.0, true}, {96000.0, 64, 2.0, true},     {96000.0, 1000, 2.0, false},
        {176400.0, 256, 1.0, true}, {192000.0, 2048, 1.0, false}, {384000.0, 4096, 1.0, true},
        {384000.0, 7, 0.5, false},  {1000.0, 33, 4.0, true},      {44100.7, 300, 1.0, true},
        {32000.0, 128, 1.0, true},  {63999.9, 511, 1.0, false},
    };

    int seed = 1;
    for (const auto& s : sessions)
    {
        const auto difference = run (s, seed++);
        EXPECT_TRUE (difference.empty()) << s.sampleRate << " Hz, blocks up to " << s.largestBlock
                                         << (s.flushDenormals ? ", denormals flushed: " : ", denormals kept: ")
                                         << difference;
    }
}

TEST (ReverbStage, StartsWithJuceReverbsDefaults)
{
    const ReverbStage ours;
    const juce::Reverb reference;
    const auto& a = ours.getParameters();
    const auto& b = reference.getParameters();
    EXPECT_EQ (describe (a), describe (b));
    EXPECT_EQ (a.dryLevel, 0.4f) << "the engine relies on a non-zero dry level until its first update";
}
