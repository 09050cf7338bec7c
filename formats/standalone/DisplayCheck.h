#pragma once

// Whether the program can open its X display: JUCE's windows take it for granted and crash
// without one.
class DisplayCheck
{
public:
    // Opens the display as JUCE's window system does when it starts (DISPLAY, or ":0.0"),
    // which it then keeps for the windows.
    static bool canOpenDisplay();
};
