#pragma once

#include <pluginterfaces/gui/iplugview.h>

#include <chrono>
#include <vector>

// The host's side of an editor view: the IPlugFrame it gives the view, with a Linux run loop
// of its own that watches the registered fds with poll() and runs the registered timers when
// due, as a host's main loop does. It records what the view asked of it: its registrations,
// the references it holds, the sizes it asked for with resizeView. A resize it takes is
// answered with onSize from inside the request, as hosts do. Lives on the stack: the
// reference count is only watched.
class PollingPlugFrame final : public Steinberg::IPlugFrame, public Steinberg::Linux::IRunLoop
{
public:
    explicit PollingPlugFrame (bool lendsRunLoop = true) : offersRunLoop (lendsRunLoop) {}
    ~PollingPlugFrame();

    PollingPlugFrame (const PollingPlugFrame&) = delete;
    PollingPlugFrame& operator= (const PollingPlugFrame&) = delete;

    // One pass of the host's loop: waits up to this long for a registered fd to become readable
    // or the next timer to fall due, then calls back whatever is ready.
    void runOnce (std::chrono::milliseconds longest);

    // Registrations the view holds now: fds watched and timers running.
    size_t watchedFds() const { return fdWatches.size(); }
    size_t runningTimers() const { return timers.size(); }
    // References the view holds to this frame beyond the host's own.
    int referencesHeld() const { return references; }
    // The callbacks made so far, each a wake-up of the host's main thread.
    long fdCallbacks() const { return fdCallbacksMade; }
    long timerCallbacks() const { return timerCallbacksMade; }

    void refuseResizes (bool refuse) { refusesResizes = refuse; }
    const std::vector<Steinberg::ViewRect>& resizeRequests() const { return requests; }

    Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

    Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler,
                                                        Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler,
                                                 Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID wanted, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

private:
    using Clock = std::chrono::steady_clock;

    struct FdWatch
    {
        Steinberg::Linux::IEventHandler* handler;
        int fd;
    };
    struct Timer
    {
        Steinberg::Linux::ITimerHandler* handler;
        std::chrono::milliseconds period;
        Clock::time_point due;
    };

    bool isWatched (Steinberg::Linux::IEventHandler* handler, int fd) const;
    bool isRunning (Steinberg::Linux::ITimerHandler* handler) const;

    const bool offersRunLoop;
    bool refusesResizes = false;
    int references = 0;
    long fdCallbacksMade = 0;
    long timerCallbacksMade = 0;
    std::vector<FdWatch> fdWatches;
    std::vector<Timer> timers;
    std::vector<Steinberg::ViewRect> requests;
};
