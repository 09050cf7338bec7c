#include "CorvaneStandaloneApp.h"

#include "DisplayCheck.h"
#include "JackServerProbe.h"

#include <cstdio>
#include <cstdlib>

namespace
{
    constexpr int badCommandLine = 2;
    constexpr int noDisplay = 1;

    const char* usageText()
    {
        return R"(usage: corvane [--help]

Corvane's standalone program: the effect's editor in a window of its own, with the sound
card's input running through the effect.

When a JACK server is running, Corvane joins it as the JACK client "Corvane", two inputs
and two outputs connected to the server's system ports; otherwise it plays through ALSA.
The Options button chooses the audio system, the device, the sample rate and the block
size, and unmutes the input, which starts muted against feedback. A choice made there is
kept in ~/.config/Corvane.settings, with the effect's settings, for the next start.

It needs an X display (DISPLAY).

Options:
  -h, --help   print this help
)";
    }

    juce::String displayName()
    {
        const auto* display = std::getenv ("DISPLAY");
        return display != nullptr && *display != '\0' ? juce::String ("\"") + display + "\"" : "(DISPLAY is not set)";
    }
} // namespace

CorvaneStandaloneApp::CorvaneStandaloneApp()
{
    // Where JUCE's own standalone application keeps its settings: ~/.config/Corvane.settings.
    juce::PropertiesFile::Options options;
    options.applicationName = getApplicationName();
    options.filenameSuffix = ".settings";
    options.folderName = "~/.config";
    appProperties.setStorageParameters (options);
}

const juce::String CorvaneStandaloneApp::getApplicationName() { return JucePlugin_Name; }

const juce::String CorvaneStandaloneApp::getApplicationVersion() { return JucePlugin_VersionString; }

void CorvaneStandaloneApp::initialise (const juce::String&)
{
    const auto arguments = getCommandLineParameterArray();
    if (arguments.contains ("--help") || arguments.contains ("-h"))
    {
        std::fputs (usageText(), stdout);
        return endAtOnce (0);
    }
    if (!arguments.isEmpty())
    {
        std::fprintf (stderr, "corvane: unknown argument %s (see corvane --help)\n", arguments[0].toRawUTF8());
        return endAtOnce (badCommandLine);
    }
    if (!DisplayCheck::canOpenDisplay())
    {
        std::fprintf (stderr, "corvane: cannot open the X display %s; the standalone program needs one\n",
                      displayName().toRawUTF8());
        return endAtOnce (noDisplay);
    }

    auto* settings = appProperties.getUserSettings();
    mainWindow = std::make_unique<juce::StandaloneFilterWindow> (
        getApplicationName(),
        juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId), settings,
        false, preferredDevice());
    mainWindow->setVisible (true);
}

// A device the user chose (kept in the settings) comes first, and JUCE tries it before the
// preferred one; without one, JUCE would take the first audio system that has devices, ALSA,
// even with a JACK server running, which then usually holds the sound card. JUCE finds the
// preferred device by its name in every audio system it knows.
juce::String CorvaneStandaloneApp::preferredDevice() { return JackServerProbe::deviceOfRunningServer(); }

void CorvaneStandaloneApp::endAtOnce (int exitStatus)
{
    setApplicationReturnValue (exitStatus);
    quit();
}

void CorvaneStandaloneApp::shutdown()
{
    mainWindow = nullptr;
    appProperties.saveIfNeeded();
}

void CorvaneStandaloneApp::systemRequestedQuit()
{
    if (mainWindow != nullptr)
        mainWindow->pluginHolder->savePluginState();

    // An open dialog (the audio options) is closed first, and the request comes again.
    if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
    {
        juce::Timer::callAfterDelay (100,
                                     []
                                     {
                                         if (auto* app = juce::JUCEApplicationBase::getInstance())
                                             app->systemRequestedQuit();
                                     });
        return;
    }
    quit();
}

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication() { return new CorvaneStandaloneApp(); }
