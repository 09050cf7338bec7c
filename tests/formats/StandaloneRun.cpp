#include "StandaloneRun.h"

#include "X11Windows.h"

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace
{
    // Far above what the program needs here (well under a second), far below ctest's timeout.
    constexpr auto startTimeout = std::chrono::seconds (20);
    // JACK's client close waits up to 5 s at a time for a server that fell behind (its dummy
    // driver on a loaded machine): generous, as for starting.
    constexpr auto quitTimeout = std::chrono::seconds (30);
    constexpr auto pollInterval = std::chrono::milliseconds (50);
} // namespace

StandaloneRun::StandaloneRun (Display* x11Display, const std::string& homeName,
                              std::map<std::string, std::string> environment)
    : display (x11Display)
{
    const auto* testsHome = std::getenv ("HOME");
    const auto home = std::filesystem::path (testsHome != nullptr ? testsHome : ".") / homeName;
    settings = (home / ".config" / "Corvane.settings").string();
    std::filesystem::create_directories (home);
    std::filesystem::remove (settings);
    environment["HOME"] = home.string();

    X11Windows::internWindowManagerAtoms (display);
    program.emplace (std::vector<std::string>{CORVANE_STANDALONE_FILE}, environment);
}

std::optional<Window> StandaloneRun::waitForWindow()
{
    std::optional<Window> window;
    const auto deadline = RunningProgram::Clock::now() + startTimeout;
    while (!window.has_value() && !program->hasExited() && RunningProgram::Clock::now() < deadline)
    {
        std::this_thread::sleep_for (pollInterval);
        window = X11Windows::findViewable (display, "Corvane");
    }
    return window;
}

std::optional<int> StandaloneRun::closeAndWait (Window window)
{
    X11Windows::askToClose (display, window);
    return program->waitForExit (quitTimeout);
}
