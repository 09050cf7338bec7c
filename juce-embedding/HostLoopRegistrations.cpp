/*
 * Lets one host main loop carry JUCE's Linux event loop for all plug-in instances. The first join
 * creates a registration object, which lists every loop that joined. One of those loops, the
 * owner, watches JUCE's fds for reading; when it watches none, it runs a timer while any editor
 * shows. When the owner leaves, its watches and timer are released and the next participant takes
 * over. The last leave drops the registrations and removes the X error handler.
 */
#include "HostLoopRegistrations.h"

#include "JuceX11.h"

#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace juce_embedding
{
    namespace
    {
        // The host registrations, made through one participant's loop.
        class Registrations : private juce::LinuxEventLoopInternal::Listener
        {
        public:
            // Listening means fdCallbacksChanged hears whenever JUCE opens or closes an fd.
            Registrations() { juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (*this); }

            ~Registrations() override
            {
                juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener (*this);
                // Deregistering first means no fd change can arrive while the owner's watches are
                // being released.
                releaseFromOwner();
            }

            Registrations (const Registrations&) = delete;
            Registrations& operator= (const Registrations&) = delete;

            void add (HostMainLoop& loop)
            {
                // A loop that joins twice is listed once, so a single remove takes it out.
                if (std::find (participants.begin(), participants.end(), &loop) != participants.end())
                    return;
                participants.push_back (&loop);
                if (owner == nullptr)
                    takeOver (loop);
            }

            void remove (HostMainLoop& loop)
            {
                participants.erase (std::remove (participants.begin(), participants.end(), &loop), participants.end());
                // Removing a participant that isn't the owner leaves the owner's watches and timer
                // untouched.
                if (owner != &loop)
                    return;

                releaseFromOwner();
                // For example, A then B join and A owns; when A leaves, B takes over and registers
                // JUCE's fds on its own loop.
                if (!participants.empty())
                    takeOver (*participants.front());
            }

            bool isEmpty() const noexcept { return participants.empty(); }

            void countShownEditor (int change)
            {
                // Shown and hidden calls must pair, since the timer is wanted only while this
                // count is above zero.
                shownEditors += change;
                updateTimer();
            }

        private:
            void takeOver (HostMainLoop& loop)
            {
                owner = &loop;
                registerFds();
                updateTimer();
            }

            void releaseFromOwner()
            {
                if (owner == nullptr)
                    return;
                if (hasTimer)
                    owner->stopTimer();
                hasTimer = false;
                for (const auto fd : watchedFds)
                    owner->stopWatching (fd);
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
                    hasTimer = owner->startTimer (HostLoopRegistrations::timerPeriodMilliseconds);
                else if (!wanted && hasTimer)
                {
                    owner->stopTimer();
                    hasTimer = false;
                }
            }

            void registerFds()
            {
                for (const auto fd : juce::LinuxEventLoopInternal::getRegisteredFds())
                    if (owner->watchForReading (fd))
                        watchedFds.push_back (fd);
            }

            // JUCE opened or closed an fd (its X connection comes with the first window).
            void fdCallbacksChanged() override
            {
                if (owner == nullptr)
                    return;
                // The watches are redone from scratch rather than compared: every old fd is
                // dropped, then JUCE's current list is registered.
                for (const auto fd : watchedFds)
                    owner->stopWatching (fd);
                watchedFds.clear();
                registerFds();
                updateTimer();
            }

            std::vector<HostMainLoop*> participants;
            HostMainLoop* owner = nullptr;
            int shownEditors = 0;
            bool hasTimer = false;
            std::vector<int> watchedFds;
        };

        // Shared by every participant in the process; null while no loop has joined.
        std::unique_ptr<Registrations> registrations;
    } // namespace

    void HostLoopRegistrations::join (HostMainLoop& loop)
    {
        if (registrations == nullptr)
            registrations = std::make_unique<Registrations>();
        registrations->add (loop);
    }

    void HostLoopRegistrations::leave (HostMainLoop& loop)
    {
        if (registrations == nullptr)
            return;
        registrations->remove (loop);
        if (registrations->isEmpty())
        {
            registrations.reset();
            juce_x11::removeErrorHandler();
        }
    }

    void HostLoopRegistrations::editorShown()
    {
        // Before any join there is no count, so an editor shown then is never counted.
        if (registrations != nullptr)
            registrations->countShownEditor (1);
    }

    void HostLoopRegistrations::editorHidden()
    {
        if (registrations != nullptr)
            registrations->countShownEditor (-1);
    }
} // namespace juce_embedding
