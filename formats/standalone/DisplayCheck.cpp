// JUCE declares its X11 window system only to sources that ask for the X headers, whose macros
// (None, Bool, Status) stay in this file.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "DisplayCheck.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

bool DisplayCheck::canOpenDisplay()
{
    const auto* display = std::getenv ("DISPLAY");
    if (display == nullptr || *display == '\0')
        return false;
    return juce::XWindowSystem::getInstance()->isX11Available();
}
