#include "InProcessPlugin.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// JUCE's message thread is whichever thread brings JUCE up; it must be the host's main thread,
// which runs the editor, the timers and every main-thread call. CLAP lets a host create
// instances on a worker thread (scanning, say) and init them on the main thread.
TEST (MessageThread, IsTheThreadThatInitsNotTheOneThatCreates)
{
    for (const auto createdOn : {InProcessPlugin::CreatedOn::anotherThread, InProcessPlugin::CreatedOn::callingThread})
    {
        const auto plugin = InProcessPlugin::create (createdOn);
        ASSERT_NE (plugin, nullptr);
        ASSERT_NE (juce::MessageManager::getInstanceWithoutCreating(), nullptr) << "JUCE is not up after init";
        EXPECT_TRUE (juce::MessageManager::getInstanceWithoutCreating()->isThisTheMessageThread())
            << (createdOn == InProcessPlugin::CreatedOn::anotherThread ? "created on another thread"
                                                                       : "created on the main thread");
    }
}
