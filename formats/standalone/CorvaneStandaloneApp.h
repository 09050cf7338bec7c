#pragma once

// What JUCE's standalone window needs before it, in the order JUCE's own application includes it.
#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

// The standalone program: JUCE's standalone window around the plug-in, as JUCE's own
// application class makes it, with what a program started from a terminal owes its user
// first. --help prints the usage without a display; without an X display the program says so
// and ends, where JUCE's window would crash; and the audio goes to a running JACK server
// rather than to ALSA unless the user chose otherwise.
class CorvaneStandaloneApp : public juce::JUCEApplication
{
public:
    CorvaneStandaloneApp();

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;

private:
    void endAtOnce (int exitStatus);
    juce::String preferredDevice();

    juce::ApplicationProperties appProperties;
    std::unique_ptr<juce::StandaloneFilterWindow> mainWindow;
};
