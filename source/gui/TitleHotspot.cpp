/*
 * A component that draws nothing and forwards any mouse press to its onPress callback, when one is
 * set.
 */
#include "gui/TitleHotspot.h"

TitleHotspot::TitleHotspot() : juce::Component ("presetsHotspot")
{
    setComponentID ("presetsHotspot");
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setTooltip ("Presets: click the title, or right-click the background.");
}

void TitleHotspot::mouseDown (const juce::MouseEvent&)
{
    if (onPress)
        onPress();
}
