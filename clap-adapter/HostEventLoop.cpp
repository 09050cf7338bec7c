#include "HostEventLoop.h"

#include "JuceX11.h"
#include "RepaintPacing.h"

#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <memory>

#include <sys/ioctl.h>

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
            juce_x11::removeErrorHandler();
        }
    }

    namespace
    {
        // Thrown by the marker when JUCE's queue callback reaches it.
        struct QueueRunUpToMarker
        {
        };

        // Whether messages wait in JUCE's queue: it writes a byte to its socket for each one
        // posted (up to a limit) and reads one for each it takes.
        bool messagesWait()
        {
            const auto xConnection = juce_x11::connectionFd();
            for (const auto fd : juce::LinuxEventLoopInternal::getRegisteredFds())
            {
                int waiting = 0;
                if (fd != xConnection && ioctl (fd, FIONREAD, &waiting) == 0 && waiting > 0)
                    return true;
            }
            return false;
        }

        // JUCE's message-queue callback runs messages until the queue is empty, those posted
        // while it runs included, so a message that posts itself again would hold the
        // host's main thread for ever; nothing in JUCE stops it in between. A marker posted
        // behind what is pending ends the run when it comes up and messages posted since wait
        // behind it, by an exception that leaves the callback (JUCE catches none there):
        // those run at the next call. The callback unwinds cleanly, having nothing locked
        // while a message runs. Unwinding costs tens of microseconds in a host with many
        // libraries, so the marker throws only when there is something to stop.
        class EndOfRunMarker : public juce::MessageManager::MessageBase
        {
        public:
            void messageCallback() override
            {
                if (messagesWait())
                    throw QueueRunUpToMarker{};
            }
        };

        void runXEvents()
        {
            if (juce_x11::hasPendingEvents())
                juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (juce_x11::connectionFd());
        }
    } // namespace

    void HostEventLoop::dispatchPending()
    {
        // Without a window JUCE's displays are of no concern (and looking would open them).
        const auto hasWindows = juce::ComponentPeer::getNumPeers() > 0;
        if (hasWindows)
            repaint_pacing::slowJucesWindowTimers();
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
        if (hasWindows)
            repaint_pacing::paintPendingRepaints();
    }
} // namespace clap_adapter
