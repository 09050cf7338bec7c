// What an idle editor costs its host (Google Benchmark, under an X server): `editor_idle_bench`.
// The built Corvane.clap in our host, its editor embedded in a window of ours, and a host main
// loop as desktop hosts run one: it sleeps in poll() on the fds the plug-in registered until the
// next of its timers is due. Nothing moves in the editor. Reported per second of wall time: the
// plug-in's fd and timer callbacks (each one a wake-up of the host's main thread) and the CPU
// time of the whole process (host and plug-in, every thread).

#include "EmbeddedGui.h"
#include "HostedPlugin.h"
#include "PluginLibrary.h"
#include "X11ParentWindow.h"

#include <benchmark/benchmark.h>
#include <clap/ext/timer-support.h>
#include <ClapMissingDeclarations.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <vector>

#include <poll.h>

namespace
{
    using Clock = std::chrono::steady_clock;

    // Loaded and initialised by main() for the whole run, deinitialised before it returns, as a
    // host does around its use of a plug-in file.
    claphost::PluginLibrary* library = nullptr;

    double processCpuSeconds()
    {
        timespec now{};
        clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &now);
        return static_cast<double> (now.tv_sec) + static_cast<double> (now.tv_nsec) * 1.0e-9;
    }

    struct Wakes
    {
        long fdCallbacks = 0;
        long timerCallbacks = 0;
    };

    // A host's main loop for `seconds`: poll() on the registered fds until the next timer is due,
    // then on_fd for each ready fd and on_timer for each due timer.
    Wakes runHostLoop (claphost::HostedPlugin& plugin, double seconds)
    {
        const auto* fdSupport = plugin.extension<clap_plugin_posix_fd_support_t> (CLAP_EXT_POSIX_FD_SUPPORT);
        const auto* timerSupport = plugin.extension<clap_plugin_timer_support_t> (CLAP_EXT_TIMER_SUPPORT);
        const auto end =
            Clock::now() + std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (seconds));
        std::map<clap_id, Clock::time_point> nextDue;
        Wakes wakes;

        for (auto now = Clock::now(); now < end; now = Clock::now())
        {
            auto wakeAt = end;
            for (const auto& [id, period] : plugin.host().registeredTimers())
            {
                auto& due = nextDue.try_emplace (id, now + std::chrono::milliseconds (period)).first->second;
                wakeAt = std::min (wakeAt, due);
            }

            std::vector<pollfd> watched;
            for (const auto& [fd, flags] : plugin.host().registeredFds())
                watched.push_back ({fd, POLLIN, 0});
            const auto timeout =
                std::max<long> (0, std::chrono::duration_cast<std::chrono::milliseconds> (wakeAt - now).count() + 1);
            if (poll (watched.data(), watched.size(), static_cast<int> (timeout)) > 0)
                for (const auto& entry : watched)
                    if (entry.revents != 0 && plugin.host().registeredFds().count (entry.fd) != 0)
                    {
                        fdSupport->on_fd (plugin.clapPlugin(), entry.fd, CLAP_POSIX_FD_READ);
                        ++wakes.fdCallbacks;
                    }

            now = Clock::now();
            for (const auto& [id, period] : std::map<clap_id, uint32_t> (plugin.host().registeredTimers()))
                if (auto& due = nextDue[id]; due <= now)
                {
                    timerSupport->on_timer (plugin.clapPlugin(), id);
                    ++wakes.timerCallbacks;
                    due = now + std::chrono::milliseconds (period);
                }
        }
        return wakes;
    }

    enum class Editor
    {
        none,
        shown,
        hidden,
    };

    void idleHost (benchmark::State& state, Editor editor, claphost::MainThreadSupport support)
    {
        constexpr double secondsPerIteration = 2.0;
        const claphost::X11ParentWindow window (820, 480, 0xFFFFFF);
        auto plugin = claphost::HostedPlugin::create (*library, "com.halvorn.corvane", support);
        if (!window.isOpen() || plugin == nullptr)
        {
            state.SkipWithError ("no X display, or no instance");
            return;
        }
        const claphost::EmbeddedGui gui (*plugin);
        if (editor != Editor::none && !(gui.create() && gui.setParent (window.id()) && gui.show()))
        {
            state.SkipWithError ("the editor did not open");
            return;
        }
        // The first paint and the editor's settling are not idle.
        runHostLoop (*plugin, 1.0);
        if (editor == Editor::hidden)
            gui.hide();

        Wakes total;
        double cpuSeconds = 0.0;
        for (auto _ : state)
        {
            const auto cpuBefore = processCpuSeconds();
            const auto wakes = runHostLoop (*plugin, secondsPerIteration);
            cpuSeconds += processCpuSeconds() - cpuBefore;
            total.fdCallbacks += wakes.fdCallbacks;
            total.timerCallbacks += wakes.timerCallbacks;
        }
        const auto seconds = secondsPerIteration * static_cast<double> (state.iterations());
        state.counters["fd_callbacks_per_s"] = static_cast<double> (total.fdCallbacks) / seconds;
        state.counters["timer_callbacks_per_s"] = static_cast<double> (total.timerCallbacks) / seconds;
        state.counters["cpu_percent"] = 100.0 * cpuSeconds / seconds;
        if (editor != Editor::none)
            gui.destroy();
    }

    constexpr claphost::MainThreadSupport fdsAndTimers{true, true};
    constexpr claphost::MainThreadSupport timersOnly{true, false};
} // namespace

BENCHMARK_CAPTURE (idleHost, noEditor, Editor::none, fdsAndTimers)->Iterations (3)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (idleHost, editorShown, Editor::shown, fdsAndTimers)->Iterations (3)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (idleHost, editorHidden, Editor::hidden, fdsAndTimers)
    ->Iterations (3)
    ->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (idleHost, editorShownTimersOnly, Editor::shown, timersOnly)
    ->Iterations (3)
    ->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    claphost::PluginLibrary corvane (CORVANE_CLAP_FILE);
    if (!corvane.init())
        return 1;
    library = &corvane;

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    corvane.deinit();
    return 0;
}
