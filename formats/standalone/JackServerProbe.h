#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

// Asks whether a JACK server is running, the way JUCE's own JACK device list does (libjack,
// loaded at run time, connects without starting a server), and which of its clients JUCE would
// connect Corvane's ports to (the server's "system" as a rule).
class JackServerProbe
{
public:
    // Empty when no server runs, or libjack is not installed.
    static juce::String deviceOfRunningServer();

private:
    static void silenceLibjack();
};
