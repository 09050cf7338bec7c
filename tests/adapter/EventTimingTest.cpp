#include "InProcessPlugin.h"
#include "TestProcessor.h"

#include "RawParamEvents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

// Any processor behind the adapter hears a parameter event from the event's own frame: a call is
// handed to processBlock in pieces that end where events fall, each within the block size the
// processor was prepared for. The test processor multiplies its input by its gain, so a constant
// input of 1 shows the gain that held at every frame.
namespace
{
    const auto gainId = static_cast<clap_id> (juce::String ("gain").hashCode());
    const auto mixId = static_cast<clap_id> (juce::String ("mix").hashCode());
    constexpr float startGain = 0.5f;

    struct TimedGain
    {
        uint32_t frame;
        double gain;
    };

    std::string describe (const std::vector<int>& lengths)
    {
        std::string text;
        for (const auto length : lengths)
            text += (text.empty() ? "" : ", ") + std::to_string (length);
        return "[" + text + "]";
    }

    std::unique_ptr<InProcessPlugin> processingInstance (uint32_t maxFrames)
    {
        auto plugin = InProcessPlugin::create();
        if (plugin == nullptr || !plugin->activate (48000.0, maxFrames) || !plugin->startProcessing())
            return nullptr;
        return plugin;
    }

    void fillWithOnes (claphost::ProcessBlock& block, uint32_t frames)
    {
        for (uint32_t channel = 0; channel < block.channelCount(); ++channel)
            std::fill_n (block.input (channel), frames, 1.0f);
    }
} // namespace

TEST (EventTiming, EachPieceOfACallReachesTheProcessorAsABlockOfItsOwn)
{
    struct Case
    {
        const char* what;
        uint32_t maxFrames;
        uint32_t callFrames;
        std::vector<TimedGain> events;
        std::vector<int> blocks;
        // The gain at each frame of the call, as runs: frames up to (not including) `until` at `gain`.
        std::vector<TimedGain> expectedRuns;
    };
    const Case cases[] = {
        {"no events", 64, 64, {}, {64}, {{64, startGain}}},
        {"an event at frame 0", 64, 64, {{0, 0.25}}, {64}, {{64, 0.25}}},
        {"events at frames 10 and 20",
         64,
         64,
         {{10, 0.25}, {20, 0.75}},
         {10, 10, 44},
         {{10, startGain}, {20, 0.25}, {64, 0.75}}},
        {"two values at one frame: the last holds",
         64,
         64,
         {{30, 0.1}, {30, 0.9}},
         {30, 34},
         {{30, startGain}, {64, 0.9}}},
        {"an event at the last frame", 64, 64, {{63, 0.2}}, {63, 1}, {{63, startGain}, {64, 0.2}}},
        {"a call of 40 frames beyond the 16 promised, an event at 20",
         16,
         40,
         {{20, 0.75}},
         {16, 4, 16, 4},
         {{20, startGain}, {40, 0.75}}},
        {"events at the call's end and beyond: from the next call on",
         64,
         64,
         {{64, 0.25}, {900, 0.75}},
         {64},
         {{64, startGain}}},
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.what);
        const auto plugin = processingInstance (row.maxFrames);
        ASSERT_NE (plugin, nullptr);
        auto& processor = *TestProcessor::lastCreated;

        claphost::ProcessBlock block (2, row.callFrames);
        fillWithOnes (block, row.callFrames);
        for (const auto& event : row.events)
            block.inputEvents().addParamValue (event.frame, gainId, event.gain);
        ASSERT_EQ (plugin->process (block, row.callFrames), CLAP_PROCESS_CONTINUE);

        EXPECT_EQ (processor.blockLengths(), row.blocks)
            << "processBlock got blocks of " << describe (processor.blockLengths());
        uint32_t frame = 0;
        for (const auto& run : row.expectedRuns)
            for (; frame < run.frame; ++frame)
                ASSERT_FLOAT_EQ (block.output (0)[frame], static_cast<float> (run.gain)) << "at frame " << frame;

        if (!row.events.empty())
        {
            EXPECT_FLOAT_EQ (processor.gain().get(), static_cast<float> (row.events.back().gain)) << "after the call";
        }
    }
}

// A host must send events in time order; one that does not still has each event applied, at the
// earliest frame still to come when its own has passed.
TEST (EventTiming, AnEventOutOfTimeOrderAppliesAtTheFirstFrameItCan)
{
    claphost::RawParamEvents events;
    events.add (claphost::RawParamEvents::valueEvent (40, gainId, 0.75));
    events.add (claphost::RawParamEvents::valueEvent (20, gainId, 0.25));

    const auto plugin = processingInstance (64);
    ASSERT_NE (plugin, nullptr);
    claphost::ProcessBlock block (2, 64);
    fillWithOnes (block, 64);
    auto process = block.prepare (64);
    process.in_events = events.clapEvents();
    ASSERT_EQ (plugin->process (process), CLAP_PROCESS_CONTINUE);

    EXPECT_EQ (TestProcessor::lastCreated->blockLengths(), (std::vector<int>{40, 24}))
        << "processBlock got blocks of " << describe (TestProcessor::lastCreated->blockLengths());
    EXPECT_FLOAT_EQ (block.output (0)[39], startGain);
    EXPECT_FLOAT_EQ (block.output (0)[40], 0.25f) << "the last event given holds";
}

// Events the adapter does not act on split nothing: a modulation of a parameter the processor
// does not modulate or of one voice, an unknown id, a value that is no number. Only the gain's
// value at frame 50 ends a piece.
TEST (EventTiming, EventsNothingActsOnSplitNoCall)
{
    const auto plugin = processingInstance (64);
    ASSERT_NE (plugin, nullptr);
    claphost::ProcessBlock block (2, 64);
    fillWithOnes (block, 64);
    block.inputEvents().addParamMod (10, mixId, 0.5);
    block.inputEvents().addParamValue (20, 0x12345678, 0.5);
    block.inputEvents().addParamValue (30, gainId, std::nan (""));
    block.inputEvents().addParamMod (40, gainId, 0.5, {3, -1, -1, -1});
    block.inputEvents().addParamValue (50, gainId, 0.25);
    ASSERT_EQ (plugin->process (block, 64), CLAP_PROCESS_CONTINUE);
    EXPECT_EQ (TestProcessor::lastCreated->blockLengths(), (std::vector<int>{50, 14}))
        << "processBlock got blocks of " << describe (TestProcessor::lastCreated->blockLengths());
}
