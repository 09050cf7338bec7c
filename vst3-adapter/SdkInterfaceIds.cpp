// Interface ids the SDK's helper sources use but leave for the module to define (JUCE's wrapper
// defined them in its own sources, which are no longer built).

#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/gui/iplugviewcontentscalesupport.h>

namespace Steinberg
{
    DEF_CLASS_IID (IPlugView)
    DEF_CLASS_IID (IPlugFrame)
    DEF_CLASS_IID (IPlugViewContentScaleSupport)
    namespace Linux
    {
        DEF_CLASS_IID (IRunLoop)
        DEF_CLASS_IID (IEventHandler)
        DEF_CLASS_IID (ITimerHandler)
    } // namespace Linux
} // namespace Steinberg
