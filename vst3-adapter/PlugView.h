#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <pluginterfaces/gui/iplugview.h>

namespace vst3_adapter
{
    // The processor's editor as a VST3 view: a new view with a reference count of 1, or null
    // when the processor has no editor. [main thread]
    Steinberg::IPlugView* createPlugView (juce::AudioProcessor& processor);
} // namespace vst3_adapter
