#include "HostEventLoop.h"

#include <HostCallBoundary.h>
#include <HostLoopRegistrations.h>
#include <JuceLoopDispatch.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace clap_adapter
{
    namespace
    {
        // One instance's host as the loop JUCE's registrations are made with.
        class ClapHostLoop final : public juce_embedding::HostMainLoop
        {
        public:
            explicit ClapHostLoop (const HostExtensions& hostToUse) : host (hostToUse) {}

            bool watchForReading (int fd) override { return host.registerReadableFd (fd); }
            void stopWatching (int fd) override { host.unregisterFd (fd); }
            bool startTimer (uint32_t periodMilliseconds) override
            {
                return host.registerTimer (periodMilliseconds, timerId);
            }
            void stopTimer() override
            {
                host.unregisterTimer (timerId);
                timerId = CLAP_INVALID_ID;
            }

            const HostExtensions& host;

        private:
            clap_id timerId = CLAP_INVALID_ID;
        };

        // The instances that joined, each with its host's loop.
        std::vector<std::unique_ptr<ClapHostLoop>> joinedHosts;
    } // namespace

    bool HostEventLoop::canRunOn (const HostExtensions& host)
    {
        return host.offersTimers() || host.offersFileDescriptors();
    }

    void HostEventLoop::join (const HostExtensions& host)
    {
        if (!canRunOn (host))
            return;
        joinedHosts.push_back (std::make_unique<ClapHostLoop> (host));
        juce_embedding::HostLoopRegistrations::join (*joinedHosts.back());
    }

    void HostEventLoop::leave (const HostExtensions& host)
    {
        const auto joined = std::find_if (joinedHosts.begin(), joinedHosts.end(),
                                          [&host] (const auto& loop) { return &loop->host == &host; });
        if (joined == joinedHosts.end())
            return;
        juce_embedding::HostLoopRegistrations::leave (**joined);
        joinedHosts.erase (joined);
    }

    void HostEventLoop::editorShown() { juce_embedding::HostLoopRegistrations::editorShown(); }

    void HostEventLoop::editorHidden() { juce_embedding::HostLoopRegistrations::editorHidden(); }

    void HostEventLoop::dispatchPending()
    {
        // What a JUCE message, timer or paint throws ends here, short of the host's on_timer or
        // on_fd; what was still pending runs at the next call.
        format_core::guardHostCall ([] { juce_embedding::juce_loop::dispatchPending(); });
    }
} // namespace clap_adapter
