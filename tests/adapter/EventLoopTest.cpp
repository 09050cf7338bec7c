#include "InProcessPlugin.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <stdexcept>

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

    // A message whose callback throws, as a JUCE message or a timer of a processor may.
    class Throws : public juce::CallbackMessage
    {
    public:
        explicit Throws (std::function<void()> throwSomething) : doThrow (std::move (throwSomething)) {}
        void messageCallback() override { doThrow(); }

    private:
        std::function<void()> doThrow;
    };

    class Counts : public juce::CallbackMessage
    {
    public:
        explicit Counts (int& runCount) : runs (runCount) {}
        void messageCallback() override { ++runs; }

    private:
        int& runs;
    };

    class ThrowingTimer : public juce::Timer
    {
    public:
        void timerCallback() override
        {
            stopTimer();
            throw std::runtime_error ("from a timer");
        }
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

// Nothing a message or a timer throws reaches the host through its fd callback, and the loop
// goes on: a message posted behind the one that threw runs, at the latest on the next call.
TEST (EventLoop, WhatAMessageOrATimerThrowsStopsAtTheHostsCallback)
{
    const auto plugin = InProcessPlugin::create();
    ASSERT_NE (plugin, nullptr);
    ThrowingTimer timer;

    const struct
    {
        const char* what;
        std::function<void()> post;
    } cases[] = {
        {"a standard exception", [] { (new Throws ([] { throw std::runtime_error ("from a message"); }))->post(); }},
        {"something that is no std::exception", [] { (new Throws ([] { throw 42; }))->post(); }},
        {"a timer's exception",
         [&timer]
         {
             timer.startTimer (1);
             juce::Thread::sleep (30);
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.post();
        int runs = 0;
        (new Counts (runs))->post();
        for (int callback = 0; callback < 3; ++callback)
            EXPECT_NO_THROW (plugin->callOnFdForEachRegisteredFd());
        EXPECT_EQ (runs, 1) << "the message behind the one that threw";
    }
}
