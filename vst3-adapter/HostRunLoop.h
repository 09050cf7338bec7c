#pragma once

#include <HostMainLoop.h>
#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/gui/iplugview.h>

#include <utility>
#include <vector>

namespace vst3_adapter
{
    class RunLoopCallback;

    // A view's host run loop (Linux::IRunLoop, which the host lends through the view's
    // IPlugFrame) as the loop JUCE's registrations are made with. Each fd is watched through a
    // handler of its own, as the run loop unregisters by handler, and the timer has one too;
    // every callback runs JUCE's pending messages, timers and X events. Main thread only.
    class HostRunLoop final : public juce_embedding::HostMainLoop
    {
    public:
        explicit HostRunLoop (Steinberg::Linux::IRunLoop& hostRunLoop);
        // Undoes whatever registration is left.
        ~HostRunLoop() override;

        HostRunLoop (const HostRunLoop&) = delete;
        HostRunLoop& operator= (const HostRunLoop&) = delete;

        bool watchForReading (int fd) override;
        void stopWatching (int fd) override;
        bool startTimer (uint32_t periodMilliseconds) override;
        void stopTimer() override;

    private:
        Steinberg::IPtr<Steinberg::Linux::IRunLoop> runLoop;
        std::vector<std::pair<int, Steinberg::IPtr<RunLoopCallback>>> fdCallbacks;
        Steinberg::IPtr<RunLoopCallback> timerCallback;
    };
} // namespace vst3_adapter
