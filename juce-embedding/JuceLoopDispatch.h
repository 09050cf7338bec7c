#pragma once

namespace juce_embedding::juce_loop
{
    // Runs JUCE's messages, timers and X events that are pending, on JUCE's message thread,
    // from whatever the host calls us on there (its fd watch, its timer, a UI's idle call),
    // and never longer than what was pending when it began: a message that posts itself again
    // waits for the next call. While JUCE has windows, their pending repaints are painted at
    // the end (see RepaintPacing). Main thread only.
    void dispatchPending();
} // namespace juce_embedding::juce_loop
