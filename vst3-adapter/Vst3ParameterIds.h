#pragma once

#include <pluginterfaces/vst/vsttypes.h>

namespace vst3_adapter
{
    // The two parameters the adapter adds to the processor's, numbered as JUCE's VST3 wrapper
    // numbered them ('byps' and 'prst'), so projects that automate them keep their lanes.
    constexpr Steinberg::Vst::ParamID bypassParameterId = 0x62797073;
    constexpr Steinberg::Vst::ParamID programParameterId = 0x70727374;
} // namespace vst3_adapter
