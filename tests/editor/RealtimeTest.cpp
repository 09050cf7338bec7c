// An open editor must add nothing to the audio thread: a host that automates a
// parameter there takes the same locks and makes the same allocations with the editor
// open as without it. (An attachment that listens to the parameter would post a
// message from the audio thread: a lock and an allocation more.)

#include "AudioThreadWatch.h"
#include "PluginEditor.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    // Sets the parameter on a thread of its own, as a host's audio thread would.
    AudioThreadWatch::Counts countsOfHostChange (juce::RangedAudioParameter& parameter, float normalisedValue)
    {
        AudioThreadWatch::Counts counts;
        std::thread audioThread (
            [&]
            {
                const AudioThreadWatch::Scope watch;
                parameter.setValueNotifyingHost (normalisedValue);
                counts = watch.counts();
            });
        audioThread.join();
        return counts;
    }

    ::testing::AssertionResult sameCounts (const AudioThreadWatch::Counts& a, const AudioThreadWatch::Counts& b)
    {
        if (a.locks == b.locks && a.news == b.news && a.mallocs == b.mallocs && a.deletes == b.deletes &&
            a.frees == b.frees)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "locks " << a.locks << " vs " << b.locks << ", news " << a.news
                                             << " vs " << b.news << ", mallocs " << a.mallocs << " vs " << b.mallocs;
    }
} // namespace

TEST (EditorRealtime, HostAutomationTakesNoMoreLocksOrAllocationsWithTheEditorOpen)
{
    CorvaneProcessor processor;
    auto& filter = *processor.parameters.getParameter ("filter");
    countsOfHostChange (filter, 0.1f);
    const auto withoutEditor = countsOfHostChange (filter, 0.2f);

    CorvaneEditor editor (processor);
    editor.stopTimer();
    const auto withEditor = countsOfHostChange (filter, 0.8f);

    EXPECT_TRUE (sameCounts (withEditor, withoutEditor));

    editor.timerCallback();
    EXPECT_NEAR (editor.getPanel().filterKnob.slider.getValue(), 0.6, 1e-6) << "and the knob follows on the tick";
}

// The check above can fail: JUCE's own attachment, a parameter listener, adds to the
// audio thread's work.
TEST (EditorRealtime, AListeningAttachmentWouldAddWorkToTheAudioThread)
{
    CorvaneProcessor processor;
    auto& filter = *processor.parameters.getParameter ("filter");
    countsOfHostChange (filter, 0.1f);
    const auto withoutAttachment = countsOfHostChange (filter, 0.2f);

    juce::Slider slider;
    juce::SliderParameterAttachment attachment (filter, slider);
    const auto withAttachment = countsOfHostChange (filter, 0.8f);

    EXPECT_GT (withAttachment.locks, withoutAttachment.locks);
}
