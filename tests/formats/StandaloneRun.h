#pragma once

#include "RunningProgram.h"

#include <map>
#include <optional>
#include <string>

#include <X11/Xlib.h>

// The built standalone started on the test's X server as on its first run: in a home folder of
// its own (homeName, inside the tests' home), without a settings file, so that tests running side
// by side never share one.
class StandaloneRun
{
public:
    StandaloneRun (Display* display, const std::string& homeName, std::map<std::string, std::string> environment);

    // The settings file JUCE's standalone writes as it quits.
    const std::string& settingsFile() const { return settings; }

    // The program's window once it is viewable; nothing when it did not show within the start
    // timeout or the program ended first.
    std::optional<Window> waitForWindow();
    bool hasExited() { return program->hasExited(); }

    // Asks the window to close, as a window manager does, and gives the program's wait status
    // once it has ended.
    std::optional<int> closeAndWait (Window window);

private:
    Display* display;
    std::string settings;
    std::optional<RunningProgram> program; // started once the X server is ready for it
};
