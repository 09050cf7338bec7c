// What an idle VST3 editor costs its host (Google Benchmark, under an X server):
// `vst3_editor_idle_bench`, the VST3's counterpart of `editor_idle_bench`. The built Corvane.vst3
// in our raw host (tests/formats/vst3), its view attached to a window of ours, and the run loop the
// view's frame lends run as desktop hosts run their main loop: poll() on the registered fds
// until the next registered timer is due. Nothing moves in the editor. Reported per second of
// wall time: the run loop's fd and timer callbacks (each one a wake-up of the host's main thread)
// and the CPU time of the whole process (host and plug-in, every thread).

#include "PollingPlugFrame.h"
#include "RawVst3Host.h"
#include "X11ParentWindow.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>

namespace
{
    using Clock = std::chrono::steady_clock;

    double processCpuSeconds()
    {
        timespec now{};
        clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &now);
        return static_cast<double> (now.tv_sec) + static_cast<double> (now.tv_nsec) * 1.0e-9;
    }

    void runHostLoop (PollingPlugFrame& frame, std::chrono::duration<double> time)
    {
        const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration> (time);
        while (Clock::now() < end)
            frame.runOnce (std::chrono::duration_cast<std::chrono::milliseconds> (end - Clock::now()) +
                           std::chrono::milliseconds (1));
    }

    void idleVst3Host (benchmark::State& state)
    {
        constexpr std::chrono::duration<double> timePerIteration (2.0);
        const claphost::X11ParentWindow window (820, 480, 0xFFFFFF);
        const auto instance = RawVst3Host::load();
        if (!window.isOpen() || instance == nullptr)
        {
            state.SkipWithError ("no X display, or no instance");
            return;
        }
        PollingPlugFrame frame;
        auto* view = instance->controller().createView (Steinberg::Vst::ViewType::kEditor);
        if (view == nullptr)
        {
            state.SkipWithError ("no editor view");
            return;
        }
        view->setFrame (&frame);
        if (view->attached (reinterpret_cast<void*> (window.id()), Steinberg::kPlatformTypeX11EmbedWindowID) !=
            Steinberg::kResultTrue)
        {
            view->release();
            state.SkipWithError ("the view did not attach");
            return;
        }
        // The first paint and the editor's settling are not idle.
        runHostLoop (frame, std::chrono::seconds (1));

        const auto fdCallbacksBefore = frame.fdCallbacks();
        const auto timerCallbacksBefore = frame.timerCallbacks();
        double cpuSeconds = 0.0;
        for (auto _ : state)
        {
            const auto cpuBefore = processCpuSeconds();
            runHostLoop (frame, timePerIteration);
            cpuSeconds += processCpuSeconds() - cpuBefore;
        }
        const auto seconds = timePerIteration.count() * static_cast<double> (state.iterations());
        state.counters["fd_callbacks_per_s"] = static_cast<double> (frame.fdCallbacks() - fdCallbacksBefore) / seconds;
        state.counters["timer_callbacks_per_s"] =
            static_cast<double> (frame.timerCallbacks() - timerCallbacksBefore) / seconds;
        state.counters["cpu_percent"] = 100.0 * cpuSeconds / seconds;
        view->removed();
        view->release();
    }
} // namespace

BENCHMARK (idleVst3Host)->Name ("idleVst3Host/editorShown")->Iterations (3)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
