#include "JuceLoopDispatch.h"

#include "JuceX11.h"
#include "RepaintPacing.h"

#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <sys/ioctl.h>

namespace juce
{
    // Defined with JUCE's Linux message loop, declared in no public header: runs what
    // is pending on every registered fd without blocking, and tells whether anything ran.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace juce_embedding::juce_loop
{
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

    void dispatchPending()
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
        {
            repaint_pacing::paintPendingRepaints();
            juce_x11::returnKeyboardFocusAfterTyping();
        }
    }
} // namespace juce_embedding::juce_loop
