// The built standalone program on an X server of its own (xvfb-run), where there is no audio
// device: it must start, show its window and quit cleanly when the window is closed, as a
// window manager asks it to.

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/wait.h>

// After gtest: Xlib defines macros (None, Bool) that gtest's own names would turn into.
#include "StandaloneRun.h"

TEST (Standalone, StartsWithoutAnAudioDeviceShowsItsWindowAndQuitsWhenClosed)
{
    Display* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr) << "no X server: run under xvfb-run";

    // A JACK server name nothing runs under, should the machine run a JACK server of its own.
    StandaloneRun run (display, "without-audio", {{"JACK_DEFAULT_SERVER", "corvane-test-no-server"}});
    const auto window = run.waitForWindow();
    ASSERT_FALSE (run.hasExited()) << "the program ended before it showed a window";
    ASSERT_TRUE (window.has_value()) << "no window \"Corvane\"";

    XWindowAttributes attributes{};
    ASSERT_NE (XGetWindowAttributes (display, *window, &attributes), 0);
    // The editor's smallest size; the window adds its title bar.
    EXPECT_GE (attributes.width, 615);
    EXPECT_GE (attributes.height, 360);

    const auto status = run.closeAndWait (*window);
    XCloseDisplay (display);
    ASSERT_TRUE (status.has_value()) << "still running after its window was closed";
    ASSERT_TRUE (WIFEXITED (*status)) << "ended by signal " << WTERMSIG (*status);
    EXPECT_EQ (WEXITSTATUS (*status), 0);
    // JUCE's standalone writes its settings, the plug-in's state among them, as it quits in order.
    EXPECT_TRUE (std::filesystem::exists (run.settingsFile())) << "no settings saved in " << run.settingsFile();
}
