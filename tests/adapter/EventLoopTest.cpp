#include "InProcessPlugin.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// JUCE's messages run from the host's callbacks on its main thread, and each callback must
// come back to the host: a message that keeps posting itself (an animation that reschedules
// itself with no delay, say) runs once per callback, not for ever.
namespace
{
    class PostsItselfAgain : public juce::CallbackMessage
    {
    public:
        // Gives up after `most` runs, so a loop that never returns still ends the test.
        PostsItselfAgain (int& runCount, int most) : runs (runCount), limit (most) {}

        void messageCallback() override
        {
            if (++runs < limit)
                (new PostsItselfAgain (runs, limit))->post();
        }

    private:
        int& runs;
        int limit;
    };
} // namespace

TEST (EventLoop, EachHostCallbackReturnsWhileAMessageKeepsPostingItself)
{
    const auto plugin = InProcessPlugin::create();
    ASSERT_NE (plugin, nullptr);

    int runs = 0;
    (new PostsItselfAgain (runs, 100000))->post();
    for (int callback = 1; callback <= 3; ++callback)
    {
        plugin->callOnFdForEachRegisteredFd();
        EXPECT_EQ (runs, callback) << "runs of the message after " << callback << " rounds of host fd callbacks";
    }
}
