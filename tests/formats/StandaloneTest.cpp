// The built standalone program on an X server of its own (xvfb-run), where there is no audio
// device: it must start, show its window and quit cleanly when the window is closed, as a
// window manager asks it to.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// After gtest: Xlib defines macros (None, Bool) that gtest's own names would turn into.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace
{
    using Clock = std::chrono::steady_clock;

    // Far above what the program needs here (well under a second), far below ctest's timeout.
    constexpr auto startTimeout = std::chrono::seconds (20);
    constexpr auto quitTimeout = std::chrono::seconds (10);
    constexpr auto pollInterval = std::chrono::milliseconds (50);

    // The program under test; killed if a test leaves it running.
    class RunningProgram
    {
    public:
        explicit RunningProgram (const char* path)
        {
            char* const arguments[] = {const_cast<char*> (path), nullptr};
            if (posix_spawn (&pid, path, nullptr, nullptr, arguments, environ) != 0)
                pid = -1;
        }

        ~RunningProgram()
        {
            if (pid > 0 && !exitStatus.has_value())
            {
                kill (pid, SIGKILL);
                waitpid (pid, nullptr, 0);
            }
        }

        RunningProgram (const RunningProgram&) = delete;
        RunningProgram& operator= (const RunningProgram&) = delete;

        bool started() const { return pid > 0; }

        bool hasExited()
        {
            if (!exitStatus.has_value())
            {
                int status = 0;
                if (waitpid (pid, &status, WNOHANG) == pid)
                    exitStatus = status;
            }
            return exitStatus.has_value();
        }

        // The wait status once the program has ended within the timeout.
        std::optional<int> waitForExit (Clock::duration timeout)
        {
            for (const auto deadline = Clock::now() + timeout; Clock::now() < deadline;
                 std::this_thread::sleep_for (pollInterval))
                if (hasExited())
                    break;
            return exitStatus;
        }

    private:
        pid_t pid = -1;
        std::optional<int> exitStatus;
    };

    std::string windowName (Display* display, Window window)
    {
        XTextProperty property{};
        if (XGetWMName (display, window, &property) == 0 || property.value == nullptr)
            return {};
        std::string name (reinterpret_cast<const char*> (property.value), property.nitems);
        XFree (property.value);
        return name;
    }

    // A viewable top-level window of this name. Xvfb runs no window manager, so top-level
    // windows are the root's own children.
    std::optional<Window> findViewableWindow (Display* display, const std::string& name)
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
            return std::nullopt;

        std::optional<Window> found;
        for (unsigned int i = 0; i < count && !found.has_value(); ++i)
        {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable &&
                windowName (display, children[i]) == name)
                found = children[i];
        }
        if (children != nullptr)
            XFree (children);
        return found;
    }

    // A window manager interns the atoms of its protocols when it starts. Xvfb runs none, and JUCE
    // only looks these atoms up, never creates them: without them its windows neither announce
    // nor recognise a close request.
    void internWindowManagerAtoms (Display* display)
    {
        for (const char* name : {"WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_NET_WM_PING"})
            XInternAtom (display, name, False);
        XFlush (display);
    }

    // What a window manager sends when the user closes a window.
    void askToClose (Display* display, Window window)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long> (XInternAtom (display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent (display, window, False, NoEventMask, &event);
        XFlush (display);
    }
} // namespace

TEST (Standalone, StartsWithoutAnAudioDeviceShowsItsWindowAndQuitsWhenClosed)
{
    Display* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr) << "no X server: run under xvfb-run";
    internWindowManagerAtoms (display);

    // JUCE's standalone writes its settings, the plug-in's state among them, as it quits in order.
    const auto* home = std::getenv ("HOME");
    ASSERT_NE (home, nullptr);
    const auto settingsFile = std::filesystem::path (home) / ".config" / "Corvane.settings";
    std::filesystem::remove (settingsFile);

    RunningProgram program (CORVANE_STANDALONE_FILE);
    ASSERT_TRUE (program.started()) << "could not start " << CORVANE_STANDALONE_FILE;

    std::optional<Window> window;
    const auto startedAt = Clock::now();
    while (!window.has_value() && !program.hasExited() && Clock::now() - startedAt < startTimeout)
    {
        std::this_thread::sleep_for (pollInterval);
        window = findViewableWindow (display, "Corvane");
    }
    ASSERT_FALSE (program.hasExited()) << "the program ended before it showed a window";
    ASSERT_TRUE (window.has_value()) << "no window \"Corvane\" within " << startTimeout.count() << " s";

    XWindowAttributes attributes{};
    ASSERT_NE (XGetWindowAttributes (display, *window, &attributes), 0);
    // The editor's smallest size; the window adds its title bar.
    EXPECT_GE (attributes.width, 615);
    EXPECT_GE (attributes.height, 360);

    askToClose (display, *window);
    const auto status = program.waitForExit (quitTimeout);
    XCloseDisplay (display);
    ASSERT_TRUE (status.has_value()) << "still running " << quitTimeout.count() << " s after its window was closed";
    ASSERT_TRUE (WIFEXITED (*status)) << "ended by signal " << WTERMSIG (*status);
    EXPECT_EQ (WEXITSTATUS (*status), 0);
    EXPECT_TRUE (std::filesystem::exists (settingsFile)) << "no settings saved in " << settingsFile;
}
