#include "HostEventLoop.h"

#include "JuceLoopDispatch.h"
#include "JuceX11.h"

#include <HostCallBoundary.h>

#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <algorithm>
#include <memory>

namespace clap_adapter
{
    namespace
    {
        // The host registrations, made through one participant's host.
        class Registrations : private juce::LinuxEventLoopInternal::Listener
        {
        public:
            Registrations() { juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (*this); }

            ~Registrations() override
            {
                juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener (*this);
                releaseFrom (owner);
            }

            Registrations (const Registrations&) = delete;
            Registrations& operator= (const Registrations&) = delete;

            void add (const HostExtensions& host)
            {
                participants.push_back (&host);
                if (owner == nullptr)
                    takeOver (host);
            }

            void remove (const HostExtensions& host)
            {
                participants.erase (std::remove (participants.begin(), participants.end(), &host), participants.end());
                if (owner != &host)
                    return;

                releaseFrom (&host);
                if (!participants.empty())
                    takeOver (*participants.front());
            }

            bool isEmpty() const noexcept { return participants.empty(); }

            void countShownEditor (int change)
            {
                shownEditors += change;
                updateTimer();
            }

        private:
            void takeOver (const HostExtensions& host)
            {
                owner = &host;
                registerFds();
                updateTimer();
            }

            void releaseFrom (const HostExtensions* host)
            {
                if (host == nullptr)
                    return;
                if (hasTimer)
                    host->unregisterTimer (timerId);
                hasTimer = false;
                for (const auto fd : watchedFds)
                    host->unregisterFd (fd);
                watchedFds.clear();
                owner = nullptr;
            }

            // JUCE's fds alone run its messages and timers (its timer thread wakes the queue's
            // fd), so the host's timer is asked for only where the host watches none, and
            // only while an editor shows: nothing else needs JUCE's loop in time, and a host
            // may tick all its plug-ins at the pace of the fastest timer asked of it.
            void updateTimer()
            {
                const auto wanted = owner != nullptr && shownEditors > 0 && watchedFds.empty();
                if (wanted && !hasTimer)
                    hasTimer = owner->registerTimer (HostEventLoop::timerPeriodMilliseconds, timerId);
                else if (!wanted && hasTimer)
                {
                    owner->unregisterTimer (timerId);
                    hasTimer = false;
                }
            }

            void registerFds()
            {
                for (const auto fd : juce::LinuxEventLoopInternal::getRegisteredFds())
                    if (owner->registerReadableFd (fd))
                        watchedFds.push_back (fd);
            }

            // JUCE opened or closed an fd (its X connection comes with the first window).
            void fdCallbacksChanged() override
            {
                if (owner == nullptr)
                    return;
                for (const auto fd : watchedFds)
                    owner->unregisterFd (fd);
                watchedFds.clear();
                registerFds();
                updateTimer();
            }

            std::vector<const HostExtensions*> participants;
            const HostExtensions* owner = nullptr;
            int shownEditors = 0;
            bool hasTimer = false;
            clap_id timerId = CLAP_INVALID_ID;
            std::vector<int> watchedFds;
        };

        std::unique_ptr<Registrations> registrations;
    } // namespace

    bool HostEventLoop::canRunOn (const HostExtensions& host)
    {
        return host.offersTimers() || host.offersFileDescriptors();
    }

    void HostEventLoop::join (const HostExtensions& host)
    {
        if (!canRunOn (host))
            return;
        if (registrations == nullptr)
            registrations = std::make_unique<Registrations>();
        registrations->add (host);
    }

    void HostEventLoop::editorShown()
    {
        if (registrations != nullptr)
            registrations->countShownEditor (1);
    }

    void HostEventLoop::editorHidden()
    {
        if (registrations != nullptr)
            registrations->countShownEditor (-1);
    }

    void HostEventLoop::leave (const HostExtensions& host)
    {
        if (registrations == nullptr)
            return;
        registrations->remove (host);
        if (registrations->isEmpty())
        {
            registrations.reset();
            juce_embedding::juce_x11::removeErrorHandler();
        }
    }

    void HostEventLoop::dispatchPending()
    {
        // What a JUCE message, timer or paint throws ends here, short of the host's on_timer or
        // on_fd; what was still pending runs at the next call.
        format_core::guardHostCall ([] { juce_embedding::juce_loop::dispatchPending(); });
    }
} // namespace clap_adapter
