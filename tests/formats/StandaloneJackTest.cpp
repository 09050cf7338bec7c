// The standalone beside a running JACK server (jackd's dummy driver, a server of the test's
// own): without a choice of its user it must join the server rather than take ALSA, as the
// client "Corvane" with two inputs and two outputs wired to the server's system ports, and still
// quit cleanly.

#include "JackServer.h"

#include <gtest/gtest.h>

#include <thread>

#include <sys/wait.h>

// After gtest: Xlib defines macros (None, Bool) that gtest's own names would turn into.
#include "StandaloneRun.h"

namespace
{
    // JUCE opens the audio device after the window shows; generous for a loaded machine.
    constexpr auto portsTimeout = std::chrono::seconds (20);
    constexpr auto pollInterval = std::chrono::milliseconds (100);

    const std::vector<JackServer::Port> expectedPorts{
        {"Corvane:in_1", "input", {"system:capture_1"}},
        {"Corvane:in_2", "input", {"system:capture_2"}},
        {"Corvane:out_1", "output", {"system:playback_1"}},
        {"Corvane:out_2", "output", {"system:playback_2"}},
    };
} // namespace

TEST (StandaloneOnJack, JoinsARunningServerAsCorvaneWithTwoInputsAndTwoOutputs)
{
    const JackServer server;
    ASSERT_TRUE (server.isRunning()) << "jackd with its dummy driver did not start";
    Display* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr) << "no X server: run under xvfb-run";

    StandaloneRun run (display, "beside-jack", {{"JACK_DEFAULT_SERVER", server.name()}});
    const auto window = run.waitForWindow();
    ASSERT_TRUE (window.has_value()) << "no window \"Corvane\"";

    // JUCE registers the ports, then connects them one by one.
    std::vector<JackServer::Port> ports;
    for (const auto deadline = RunningProgram::Clock::now() + portsTimeout;
         ports != expectedPorts && RunningProgram::Clock::now() < deadline; std::this_thread::sleep_for (pollInterval))
        ports = server.portsOf ("Corvane");
    EXPECT_EQ (ports, expectedPorts);

    const auto status = run.closeAndWait (*window);
    XCloseDisplay (display);
    ASSERT_TRUE (status.has_value()) << "still running after its window was closed";
    ASSERT_TRUE (WIFEXITED (*status)) << "ended by signal " << WTERMSIG (*status);
    EXPECT_EQ (WEXITSTATUS (*status), 0);
    EXPECT_TRUE (server.portsOf ("Corvane").empty()) << "its ports outlived it";
}
