/*
 * Checks that the engine's audio processing neither allocates nor locks. The first test proves the
 * watch itself: inside an armed AudioThreadWatch::Scope it counts operator new and delete, the
 * malloc family and locks, even when they happen inside JUCE. The second test runs one processor
 * per configuration through a fixed sequence of host moves. Each move is applied first, outside
 * the watch. Then 2048 samples go through processBlock under a fresh scope, and every count must
 * stay zero.
 */
#include "AudioThreadWatch.h"
#include "EngineHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <mutex>
#include <sstream>

using namespace EngineHarness;

namespace
{
    std::string describe (const AudioThreadWatch::Counts& counts)
    {
        std::ostringstream text;
        // The counts are formatted as one line so that every failing expectation shows all five
        // counts at once.
        text << counts.news << " new, " << counts.deletes << " delete, " << counts.mallocs << " malloc-family, "
             << counts.frees << " free, " << counts.locks << " lock";
        return text.str();
    }

    // Through a volatile pointer, so the compiler cannot drop the pairs below.
    void* volatile keep = nullptr;

    TEST (AudioThreadWatch, SeesEveryAllocationAndLockOnTheArmedThread)
    {
        AudioThreadWatch::Counts counts;
        {
            AudioThreadWatch::Scope scope;
            // Each pair goes through the volatile pointer, so it really reaches the allocator.
            keep = new int (1);
            delete static_cast<int*> (keep);
            keep = std::malloc (16);
            std::free (keep);
            // From inside a library: JUCE's memory block allocates with malloc.
            juce::MemoryBlock block (64);
            // Locks: a std::mutex, and JUCE's CriticalSection from inside the library.
            std::mutex mutex;
            mutex.lock();
            mutex.unlock();
            const juce::CriticalSection section;
            const juce::ScopedLock lock (section);
            // The counts are read while the MemoryBlock and the lock are still alive. The block's
            // free and the unlock therefore fall after this snapshot and are not counted.
            counts = scope.counts();
        }
        // The library's allocation is the third malloc; its free comes after.
        EXPECT_EQ (counts.news, 1) << describe (counts);
        EXPECT_EQ (counts.deletes, 1) << describe (counts);
        // operator new allocates through malloc here, so one `new int` shows up both as a new and
        // as a malloc.
        EXPECT_EQ (counts.mallocs, 3) << "operator new's malloc, the direct one, JUCE's; " << describe (counts);
        EXPECT_EQ (counts.frees, 2) << describe (counts);
        EXPECT_EQ (counts.locks, 2) << describe (counts);
    }

    // One host move between blocks: a parameter, the tempo, or a reset.
    struct Move
    {
        const char* what;
        // This runs before the scope is armed, so whatever setting a parameter or the tempo
        // allocates or locks stays outside the counts.
        std::function<void (CorvaneProcessor&, FixedTempoPlayHead&)> beforeBlocks;
        // Only the reset move calls processor.reset() inside the scope, so that reset is held to
        // the same no-heap, no-lock rule as processBlock.
        bool resetOnTheAudioThread = false;
    };

    std::vector<Move> moves()
    {
        const auto set = [] (const char* id, float value)
        { return [id, value] (CorvaneProcessor& p, FixedTempoPlayHead&) { setParameter (p, id, value); }; };
        const auto tempo = [] (std::optional<double> bpm)
        { return [bpm] (CorvaneProcessor&, FixedTempoPlayHead& playHead) { playHead.bpm = bpm; }; };
        const auto nothing = [] (CorvaneProcessor&, FixedTempoPlayHead&) {};

        // The moves run in this order on one processor, so each starts from the state the previous
        // ones left behind. For example, 0.9005 follows 0.9 for the reverb, and the delay time
        // steps through indices 0 to 3.
        return {
            {"filter -0.6", set ("filter", -0.6f)},
            {"resonance 0.9", set ("resonance", 0.9f)},
            {"delay 0.7", set ("delay", 0.7f)},
            {"delay time 1/4", set ("delayTime", 0.0f)},
            {"delay time 1/8 D", set ("delayTime", 1.0f)},
            {"delay time 1/8", set ("delayTime", 2.0f)},
            {"delay time 1/16", set ("delayTime", 3.0f)},
            {"reverb 0.3", set ("reverb", 0.3f)},
            {"reverb 0.9", set ("reverb", 0.9f)},
            {"reverb 0.9005 (within the room tolerance)", set ("reverb", 0.9005f)},
            {"output +6 dB", set ("output", 6.0f)},
            {"filter +0.8", set ("filter", 0.8f)},
            {"tempo 300 BPM", tempo (300.0)},
            {"tempo 20 BPM", tempo (20.0)},
            {"no tempo", tempo (std::nullopt)},
            {"reset", nothing, true},
            {"output -24 dB", set ("output", -24.0f)},
            {"filter to the centre", set ("filter", 0.0f)},
            {"delay 0", set ("delay", 0.0f)},
            {"reverb 0 (the clipper fades out)", set ("reverb", 0.0f)},
        };
    }

    struct Configuration
    {
        double sampleRate;
        bool mono;
        int blockSize;
    };

    TEST (Realtime, ProcessingNeverTouchesTheHeapNorTakesALock)
    {
        constexpr int preparedBlockSize = 512;
        constexpr int samplesPerMove = 2048;
        // The extra 1300 samples cover the last block's overshoot. With blocks of 1300 the loop
        // starts at 0 and 1300, so the second block reads up to sample 2599, past the 2048 samples
        // per move.
        const auto input = noise (samplesPerMove + 1300, 0.5f, 18);

        std::vector<Configuration> configurations;
        // Three rates × two layouts × four block sizes give 24 configurations. Block sizes of 1300
        // exceed the 512 the processor is prepared for.
        for (auto sampleRate : {44100.0, 48000.0, 96000.0})
            for (auto mono : {false, true})
                for (auto blockSize : {1, 32, 512, 1300})
                    configurations.push_back ({sampleRate, mono, blockSize});

        for (const auto& c : configurations)
        {
            CorvaneProcessor processor;
            if (c.mono)
                useMonoLayout (processor);
            FixedTempoPlayHead playHead (132.0);
            processor.setPlayHead (&playHead);
            processor.prepareToPlay (c.sampleRate, preparedBlockSize);

            Stereo audio (static_cast<size_t> (c.blockSize));
            float* channels[] = {audio.left.data(), audio.right.data()};
            // The buffer refers to the two vectors rather than owning a copy, so refilling
            // audio.left and audio.right changes what processBlock sees. In mono only the left
            // vector is used.
            juce::AudioBuffer<float> block (channels, c.mono ? 1 : 2, c.blockSize);
            juce::MidiBuffer midi;

            for (const auto& move : moves())
            {
                move.beforeBlocks (processor, playHead);

                AudioThreadWatch::Counts counts;
                {
                    AudioThreadWatch::Scope scope;
                    if (move.resetOnTheAudioThread)
                        processor.reset();
                    for (int start = 0; start < samplesPerMove; start += c.blockSize)
                    {
                        std::copy_n (input.begin() + start, c.blockSize, audio.left.begin());
                        // The right channel reads the input backwards from its end, so the two
                        // channels carry different signals.
                        std::copy_n (input.rbegin() + start, c.blockSize, audio.right.begin());
                        processor.processBlock (block, midi);
                    }
                    counts = scope.counts();
                }
                ASSERT_FALSE (counts.any())
                    << "heap traffic or a lock on the audio thread after \"" << move.what << "\" at " << c.sampleRate
                    << " Hz, " << (c.mono ? "mono" : "stereo") << ", blocks of " << c.blockSize << " (prepared for "
                    << preparedBlockSize << "): " << describe (counts);
            }
        }
    }
} // namespace
