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

    namespace
    {
        // Thrown by the marker when JUCE's queue callback reaches it.
        struct QueueRunUpToMarker
        {
        };

        // JUCE's message-queue callback runs messages until the queue is empty, those posted
        // while it runs included, so a message that posts itself again would hold the
        // host's main thread for ever; nothing in JUCE stops it in between. A marker posted
        // behind what is pending ends the run when it comes up, by an exception that leaves
        // the callback (JUCE catches none there): messages posted after it wait for the
        // next call. The callback unwinds cleanly, having nothing locked while a message runs.
        class EndOfRunMarker : public juce::MessageManager::MessageBase
        {
        public:
            void messageCallback() override { throw QueueRunUpToMarker{}; }
        };

        void runXEvents()
        {
            if (juce_x11::hasPendingEvents())
                juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (juce_x11::connectionFd());
        }
    } // namespace

    void HostEventLoop::dispatchPending()
    {
        runXEvents();
        // The marker makes the queue's fd readable, so the dispatch below always reaches it.
        if ((new EndOfRunMarker())->post())
        {
            try
            {
                juce::dispatchNextMessageOnSystemQueue (true);
            }
            catch (const QueueRunUpToMarker&)
            {
                // The other fds' callbacks of that dispatch wait for the next call; the X
                // connection's run here, so input is never a call late.
                runXEvents();
            }
        }
    }
} // namespace clap_adapter
