/*
 * Sends both host run-loop callbacks, fd readiness and timer ticks, into one dispatch of JUCE's
 * pending work, and keeps the reference count through which hosts hold the handler.
 */
#include "RunLoopCallback.h"

#include <HostCallBoundary.h>
#include <JuceLoopDispatch.h>

namespace vst3_adapter
{
    void PLUGIN_API RunLoopCallback::onFDIsSet (Steinberg::Linux::FileDescriptor) { runJucesLoop(); }

    void PLUGIN_API RunLoopCallback::onTimer() { runJucesLoop(); }

    void RunLoopCallback::runJucesLoop() const
    {
        // After cancel() both callbacks return at once without touching JUCE's loop.
        if (!cancelled)
            format_core::guardHostCall ([] { juce_embedding::juce_loop::dispatchPending(); });
    }

    Steinberg::tresult PLUGIN_API RunLoopCallback::queryInterface (const Steinberg::TUID iid, void** object)
    {
        if (object == nullptr)
            return Steinberg::kInvalidArgument;
        using Steinberg::FUnknownPrivate::iidEqual;
        // FUnknown resolves through the IEventHandler base, so an FUnknown query gives the same
        // pointer each time.
        if (iidEqual (iid, Steinberg::FUnknown::iid) || iidEqual (iid, Steinberg::Linux::IEventHandler::iid))
            *object = static_cast<Steinberg::Linux::IEventHandler*> (this);
        else if (iidEqual (iid, Steinberg::Linux::ITimerHandler::iid))
            *object = static_cast<Steinberg::Linux::ITimerHandler*> (this);
        else
        {
            *object = nullptr;
            return Steinberg::kNoInterface;
        }
        // A successful query hands out a new reference the caller must release.
        addRef();
        return Steinberg::kResultOk;
    }

    Steinberg::uint32 PLUGIN_API RunLoopCallback::addRef() { return ++references; }

    Steinberg::uint32 PLUGIN_API RunLoopCallback::release()
    {
        // The count is kept in a local, because after delete this no member may be read.
        const auto left = --references;
        if (left == 0)
            delete this;
        return left;
    }
} // namespace vst3_adapter
