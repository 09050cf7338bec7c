/*
 * Serves as a host's frame and Linux run loop for tests. The view registers fd handlers and
 * timers, and the frame holds a reference to each until it is unregistered or the frame goes.
 * runOnce is a single pass of the loop: it polls the watched fds no longer than the nearest timer
 * allows, then calls every ready handler and due timer. resizeView records each request and,
 * unless refusing, answers it with onSize.
 */
#include "PollingPlugFrame.h"

#include <algorithm>

#include <poll.h>

PollingPlugFrame::~PollingPlugFrame()
{
    // Whatever the view left registered is the host's to let go.
    for (const auto& watch : fdWatches)
        watch.handler->release();
    for (const auto& timer : timers)
        timer.handler->release();
}

void PollingPlugFrame::runOnce (std::chrono::milliseconds longest)
{
    // The wait is the shorter of longest and the time to the earliest timer, clamped at zero; with
    // longest 10 ms and a timer due in 4 ms, poll waits 4 ms, and an overdue timer makes it return
    // at once.
    auto wait = longest;
    const auto now = Clock::now();
    for (const auto& timer : timers)
        wait = std::min (wait, std::max (std::chrono::milliseconds (0),
                                         std::chrono::duration_cast<std::chrono::milliseconds> (timer.due - now)));

    std::vector<pollfd> polled;
    for (const auto& watch : fdWatches)
        polled.push_back ({watch.fd, POLLIN, 0});
    poll (polled.data(), polled.size(), static_cast<int> (wait.count()));

    // A callback may change the registrations (JUCE's X connection comes with its window): each
    // one called is still registered then, and held while it runs.
    const auto watchesBefore = fdWatches;
    for (size_t index = 0; index < polled.size(); ++index)
    {
        const auto& watch = watchesBefore[index];
        // POLLHUP and POLLERR count as ready, so a handler hears of a closed fd; a pair
        // unregistered by an earlier callback in this pass is skipped.
        if ((polled[index].revents & (POLLIN | POLLHUP | POLLERR)) == 0 || !isWatched (watch.handler, watch.fd))
            continue;
        // The extra reference keeps the handler alive if its own callback unregisters it.
        watch.handler->addRef();
        ++fdCallbacksMade;
        watch.handler->onFDIsSet (watch.fd);
        watch.handler->release();
    }

    const auto timersBefore = timers;
    for (const auto& timer : timersBefore)
    {
        // Timers registered during this pass are not in the copy and wait for the next pass.
        if (Clock::now() < timer.due || !isRunning (timer.handler))
            continue;
        // The next due time is set before the callback and measured from now, not from the old due
        // time, so a late pass fires once and not in a burst.
        for (auto& running : timers)
            if (running.handler == timer.handler)
                running.due = Clock::now() + running.period;
        timer.handler->addRef();
        ++timerCallbacksMade;
        timer.handler->onTimer();
        timer.handler->release();
    }
}

bool PollingPlugFrame::isWatched (Steinberg::Linux::IEventHandler* handler, int fd) const
{
    return std::any_of (fdWatches.begin(), fdWatches.end(),
                        [&] (const auto& watch) { return watch.handler == handler && watch.fd == fd; });
}

bool PollingPlugFrame::isRunning (Steinberg::Linux::ITimerHandler* handler) const
{
    return std::any_of (timers.begin(), timers.end(), [&] (const auto& timer) { return timer.handler == handler; });
}

Steinberg::tresult PLUGIN_API PollingPlugFrame::resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize)
{
    if (view == nullptr || newSize == nullptr)
        return Steinberg::kInvalidArgument;
    // Every request is recorded, refused or not, so tests can read what was asked for.
    requests.push_back (*newSize);
    if (refusesResizes)
        return Steinberg::kResultFalse;
    auto given = *newSize;
    view->onSize (&given);
    return Steinberg::kResultTrue;
}

Steinberg::tresult PLUGIN_API PollingPlugFrame::registerEventHandler (Steinberg::Linux::IEventHandler* handler,
                                                                      Steinberg::Linux::FileDescriptor fd)
{
    if (handler == nullptr || fd < 0)
        return Steinberg::kInvalidArgument;
    // One reference per registration, dropped by unregisterEventHandler or the destructor.
    handler->addRef();
    fdWatches.push_back ({handler, fd});
    return Steinberg::kResultTrue;
}

Steinberg::tresult PLUGIN_API PollingPlugFrame::unregisterEventHandler (Steinberg::Linux::IEventHandler* handler)
{
    // Drops every fd the handler watched, with one release per pair, and is refused when it
    // watched none.
    const auto end = std::remove_if (fdWatches.begin(), fdWatches.end(),
                                     [handler] (const auto& watch) { return watch.handler == handler; });
    if (end == fdWatches.end())
        return Steinberg::kInvalidArgument;
    // The pairs are copied out and erased before release, so a release that ends the handler finds
    // the list already consistent.
    const std::vector<FdWatch> removed (end, fdWatches.end());
    fdWatches.erase (end, fdWatches.end());
    for (const auto& watch : removed)
        watch.handler->release();
    return Steinberg::kResultTrue;
}

Steinberg::tresult PLUGIN_API PollingPlugFrame::registerTimer (Steinberg::Linux::ITimerHandler* handler,
                                                               Steinberg::Linux::TimerInterval milliseconds)
{
    // A zero interval is refused because it would make the timer due on every pass.
    if (handler == nullptr || milliseconds == 0)
        return Steinberg::kInvalidArgument;
    handler->addRef();
    const std::chrono::milliseconds period (milliseconds);
    timers.push_back ({handler, period, Clock::now() + period});
    return Steinberg::kResultTrue;
}

Steinberg::tresult PLUGIN_API PollingPlugFrame::unregisterTimer (Steinberg::Linux::ITimerHandler* handler)
{
    const auto found =
        std::find_if (timers.begin(), timers.end(), [handler] (const auto& timer) { return timer.handler == handler; });
    if (found == timers.end())
        return Steinberg::kInvalidArgument;
    timers.erase (found);
    // Only the first entry for the handler is removed, matching the one reference that a single
    // registerTimer took.
    handler->release();
    return Steinberg::kResultTrue;
}

Steinberg::tresult PLUGIN_API PollingPlugFrame::queryInterface (const Steinberg::TUID wanted, void** object)
{
    if (object == nullptr)
        return Steinberg::kInvalidArgument;
    using Steinberg::FUnknownPrivate::iidEqual;
    *object = nullptr;
    if (iidEqual (wanted, Steinberg::FUnknown::iid) || iidEqual (wanted, Steinberg::IPlugFrame::iid))
        *object = static_cast<Steinberg::IPlugFrame*> (this);
    else if (offersRunLoop && iidEqual (wanted, Steinberg::Linux::IRunLoop::iid))
        *object = static_cast<Steinberg::Linux::IRunLoop*> (this);
    if (*object == nullptr)
        return Steinberg::kNoInterface;
    addRef();
    return Steinberg::kResultOk;
}

// The reference count is only counted and never deletes the frame.
Steinberg::uint32 PLUGIN_API PollingPlugFrame::addRef() { return static_cast<Steinberg::uint32> (++references + 1); }

Steinberg::uint32 PLUGIN_API PollingPlugFrame::release() { return static_cast<Steinberg::uint32> (--references + 1); }
