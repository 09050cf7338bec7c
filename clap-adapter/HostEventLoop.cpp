#include "HostEventLoop.h"

#include "JuceX11.h"

#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <algorithm>
#include <memory>

namespace juce
{
    // Defined with JUCE's Linux message loop, declared in no public header: runs what
    // is pending on every registered fd without blocking, and tells whether anything ran.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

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

        private:
            void takeOver (const HostExtensions& host)
            {
                owner = &host;
                hasTimer = host.registerTimer (HostEventLoop::timerPeriodMilliseconds, timerId);
                registerFds();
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
            }

            std::vector<const HostExtensions*> participants;
            const HostExtensions* owner = nullptr;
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

    void HostEventLoop::leave (const HostExtensions& host)
    {
        if (registrations == nullptr)
            return;
        registrations->remove (host);
        if (registrations->isEmpty())
        {
            registrations.reset();
            juce_x11::removeErrorHandler();
        }
    }

    void HostEventLoop::dispatchPending()
    {
        // Bounded, so a message that keeps posting others can't hold the host's main
        // thread: what is left runs at the next call.
        constexpr int mostPerCall = 64;
        for (int i = 0; i < mostPerCall; ++i)
        {
            if (juce_x11::hasQueuedEvents())
                juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (juce_x11::connectionFd());
            if (!juce::dispatchNextMessageOnSystemQueue (true))
                break;
        }
    }
} // namespace clap_adapter
