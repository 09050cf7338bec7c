/*
 * Puts JUCE's fd watches and its single timer on the host's Linux run loop. Each registration
 * makes a RunLoopCallback held through IPtr, kept per fd in fdCallbacks or in timerCallback. Each
 * undo cancels that callback before unregistering it with the host.
 */
#include "HostRunLoop.h"

#include "RunLoopCallback.h"

#include <algorithm>

namespace vst3_adapter
{
    HostRunLoop::HostRunLoop (Steinberg::Linux::IRunLoop& hostRunLoop) : runLoop (&hostRunLoop) {}

    HostRunLoop::~HostRunLoop()
    {
        stopTimer();
        // stopWatching erases the back entry on each pass, so the loop ends once every fd is
        // unregistered.
        while (!fdCallbacks.empty())
            stopWatching (fdCallbacks.back().first);
    }

    bool HostRunLoop::watchForReading (int fd)
    {
        // Made with one reference, which the list takes.
        Steinberg::IPtr<RunLoopCallback> callback (new RunLoopCallback(), false);
        if (runLoop->registerEventHandler (callback, fd) != Steinberg::kResultOk)
            return false;
        // Kept only after the host accepted it; a refused callback is dropped with its IPtr.
        fdCallbacks.emplace_back (fd, callback);
        return true;
    }

    void HostRunLoop::stopWatching (int fd)
    {
        const auto watched = std::find_if (fdCallbacks.begin(), fdCallbacks.end(),
                                           [fd] (const auto& entry) { return entry.first == fd; });
        if (watched == fdCallbacks.end())
            return;
        watched->second->cancel();
        runLoop->unregisterEventHandler (watched->second);
        fdCallbacks.erase (watched);
    }

    bool HostRunLoop::startTimer (uint32_t periodMilliseconds)
    {
        // There is only one timer, so a new period replaces any running one, even if the new
        // registration then fails.
        stopTimer();
        Steinberg::IPtr<RunLoopCallback> callback (new RunLoopCallback(), false);
        if (runLoop->registerTimer (callback, periodMilliseconds) != Steinberg::kResultOk)
            return false;
        timerCallback = callback;
        return true;
    }

    void HostRunLoop::stopTimer()
    {
        if (timerCallback == nullptr)
            return;
        timerCallback->cancel();
        runLoop->unregisterTimer (timerCallback);
        timerCallback = nullptr;
    }
} // namespace vst3_adapter
