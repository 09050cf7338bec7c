#include "RepaintPacing.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce_embedding::repaint_pacing
{
    void slowJucesWindowTimers()
    {
        // JUCE keeps the displays it found as plain data in the desktop's own, non-const object.
        auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());
        for (auto& display : displays.displays)
            display.verticalFrequencyHz = 1.0;
    }

    void paintPendingRepaints()
    {
        for (int index = juce::ComponentPeer::getNumPeers(); --index >= 0;)
            juce::ComponentPeer::getPeer (index)->performAnyPendingRepaintsNow();
    }
} // namespace juce_embedding::repaint_pacing
