#include "InProcessPlugin.h"
#include "TestProcessor.h"

#include <gtest/gtest.h>

#include <string>

// An editor's gesture reaches the host as begin, value, end. When the host's list refuses some
// of it, the host may miss the gesture, but it must never see an end whose begin it never got.
namespace
{
    std::string describe (const claphost::OutputEventList& list)
    {
        std::string text;
        for (const auto& event : list.events())
        {
            if (!text.empty())
                text += ", ";
            switch (event.type)
            {
                case CLAP_EVENT_PARAM_GESTURE_BEGIN:
                    text += "begin";
                    break;
                case CLAP_EVENT_PARAM_GESTURE_END:
                    text += "end";
                    break;
                case CLAP_EVENT_PARAM_VALUE:
                    text += "value " + std::to_string (event.value);
                    break;
                default:
                    text += "type " + std::to_string (event.type);
            }
        }
        return "[" + text + "]";
    }

    // The editor's side: one complete gesture on the gain parameter, on the main thread.
    void moveGain (float to)
    {
        auto& gain = TestProcessor::lastCreated->gain();
        gain.beginChangeGesture();
        gain.setValueNotifyingHost (to);
        gain.endChangeGesture();
    }
} // namespace

TEST (Gesture, ARefusedFlushAndTheNextOne)
{
    struct Row
    {
        const char* what;
        size_t firstCapacity;
        const char* firstFlush;
        const char* secondFlush;
    };
    const Row rows[] = {
        {"everything refused", 0, "[]", "[value 0.750000]"},
        {"only the begin taken", 1, "[begin]", "[value 0.750000, end]"},
        {"everything taken", 8, "[begin, value 0.750000, end]", "[]"},
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        const auto plugin = InProcessPlugin::create();
        ASSERT_NE (plugin, nullptr);
        ASSERT_NE (TestProcessor::lastCreated, nullptr);
        moveGain (0.75f);

        const claphost::InputEventList none;
        claphost::OutputEventList first (row.firstCapacity);
        plugin->flush (none, first);
        claphost::OutputEventList second;
        plugin->flush (none, second);

        EXPECT_EQ (describe (first), row.firstFlush) << "first flush";
        EXPECT_EQ (describe (second), row.secondFlush) << "second flush";
    }
}
