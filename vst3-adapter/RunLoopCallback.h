#pragma once

#include <pluginterfaces/gui/iplugview.h>

#include <atomic>

namespace vst3_adapter
{
    // What a host's run loop calls when an fd it watches for us is readable or our timer is due:
    // JUCE's pending messages, timers and X events run. Reference-counted, as a host may keep it
    // past its registration; a callback that comes after cancel() does nothing. Main thread only,
    // but for the reference count.
    class RunLoopCallback final : public Steinberg::Linux::IEventHandler, public Steinberg::Linux::ITimerHandler
    {
    public:
        RunLoopCallback() = default;

        RunLoopCallback (const RunLoopCallback&) = delete;
        RunLoopCallback& operator= (const RunLoopCallback&) = delete;

        // Its registration is undone: JUCE's loop may be gone before the host lets go.
        void cancel() noexcept { cancelled = true; }

        void PLUGIN_API onFDIsSet (Steinberg::Linux::FileDescriptor fd) override;
        void PLUGIN_API onTimer() override;

        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID wanted, void** object) override;
        Steinberg::uint32 PLUGIN_API addRef() override;
        Steinberg::uint32 PLUGIN_API release() override;

    private:
        ~RunLoopCallback() = default;

        void runJucesLoop() const;

        std::atomic<Steinberg::uint32> references{1};
        bool cancelled = false;
    };
} // namespace vst3_adapter
