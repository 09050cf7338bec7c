#pragma once

// Whether the program can open its X display: JUCE's windows take it for granted and crash
// without one.
class DisplayCheck
{
public:
    // The display DISPLAY names, opened as JUCE's window system opens it (and keeps it for the
    // windows). Without DISPLAY there is none: JUCE would try ":0", which on a shared machine
    // may be another user's desktop or a test's X server.
    static bool canOpenDisplay();
};
