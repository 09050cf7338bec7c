#pragma once

#include "ProcessorInstance.h"

#include <pluginterfaces/base/ibstream.h>

namespace vst3_adapter
{
    // The component's state as VST3 hosts keep it: the processor's document followed by the
    // trailer JUCE's VST3 wrapper wrote (see JucePrivateDataTrailer). [main thread]
    namespace ComponentState
    {
        bool save (ProcessorInstance& instance, Steinberg::IBStream* stream);
        // Through the instance's load service. A refused state (a broken trailer, a document the
        // processor refuses) changes nothing, the Bypass included, and answers false.
        bool load (ProcessorInstance& instance, Steinberg::IBStream* stream);
    } // namespace ComponentState
} // namespace vst3_adapter
