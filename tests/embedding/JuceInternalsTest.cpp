// What Corvane relies on in JUCE 7.0.5 beyond its documented interface (docs/ARCHITECTURE.md lists
// each and who relies on it). Each case fails when a JUCE update changes the behaviour, before a
// host finds out.

#include "ParameterIds.h"

// Before JUCE's X headers, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

// JUCE declares its X table only to files that ask for the X headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>
#include <type_traits>

namespace juce
{
    // Defined with JUCE's Linux message loop, declared in no public header.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
    // Whether bytes wait on any of JUCE's registered fds: JUCE writes one to its queue's socket for
    // each message posted.
    bool bytesWaitOnJucesFds()
    {
        for (const auto fd : juce::LinuxEventLoopInternal::getRegisteredFds())
        {
            int waiting = 0;
            if (ioctl (fd, FIONREAD, &waiting) == 0 && waiting > 0)
                return true;
        }
        return false;
    }

    struct Thrown
    {
    };

    class ThrowingMessage : public juce::MessageManager::MessageBase
    {
    public:
        void messageCallback() override { throw Thrown{}; }
    };

    class CountingMessage : public juce::MessageManager::MessageBase
    {
    public:
        explicit CountingMessage (int& counter) : count (counter) {}
        void messageCallback() override { ++count; }

    private:
        int& count;
    };
} // namespace

// Parameter numbers in every format are String::hashCode of the id text (VST3: top bit cleared);
// host projects store them.
TEST (JuceInternals, StringHashCodeIsTheJavaStyleHashTheParameterNumbersAreMadeOf)
{
    for (const auto* idText : {"filter", "resonance", "delay", "delayTime", "reverb", "output"})
        EXPECT_EQ (static_cast<uint32_t> (juce::String (idText).hashCode()), hostParamId (idText)) << idText;
    EXPECT_EQ (static_cast<uint32_t> (juce::String ("filter").hashCode()) & 0x7fffffffu, 872991608u);
}

// Saved states in every format are JUCE's binary XML: "VC2!", a 32-bit little-endian length of
// the XML text, the text and a 0 byte. The state reader unwraps this envelope itself.
TEST (JuceInternals, BinaryXmlIsMagicLengthTextAndATerminator)
{
    juce::XmlElement root ("CorvaneState");
    root.setAttribute ("stateVersion", 1);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (root, block);

    const auto* bytes = static_cast<const uint8_t*> (block.getData());
    ASSERT_GE (block.getSize(), 9u);
    EXPECT_EQ (std::memcmp (bytes, "VC2!", 4), 0);
    const auto length = static_cast<uint32_t> (bytes[4] | bytes[5] << 8 | bytes[6] << 16 | bytes[7] << 24);
    ASSERT_EQ (block.getSize(), 8u + length + 1u) << "the length counts the text, not its terminator";
    EXPECT_EQ (bytes[block.getSize() - 1], 0);
    EXPECT_EQ (juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes + 8), static_cast<int> (length)),
               root.toString (juce::XmlElement::TextFormat().singleLine()));
}

// The adapters run JUCE's loop from the host's fd watch: JUCE's fds are listed, a posted message
// makes one readable, dispatchNextMessageOnSystemQueue (true) runs it without blocking and says
// whether anything ran, and an exception from a message leaves it (the bounded dispatch's marker
// relies on that).
TEST (JuceInternals, JucesLoopIsDrivenThroughItsRegisteredFds)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    ASSERT_FALSE (juce::LinuxEventLoopInternal::getRegisteredFds().empty()) << "JUCE listed no fd for its queue";
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
    EXPECT_FALSE (bytesWaitOnJucesFds()) << "bytes wait though every message ran";

    int ran = 0;
    (new CountingMessage (ran))->post();
    EXPECT_TRUE (bytesWaitOnJucesFds()) << "a posted message left no byte on JUCE's fds";
    EXPECT_TRUE (juce::dispatchNextMessageOnSystemQueue (true));
    EXPECT_EQ (ran, 1);
    EXPECT_FALSE (juce::dispatchNextMessageOnSystemQueue (true)) << "it ran something with nothing pending";

    (new ThrowingMessage())->post();
    EXPECT_THROW (juce::dispatchNextMessageOnSystemQueue (true), Thrown);
}

// Its listener tells when the fds change, which is when the adapters register them again.
TEST (JuceInternals, TheEventLoopListenerHearsOfNewFds)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    struct Listener : juce::LinuxEventLoopInternal::Listener
    {
        int changes = 0;
        void fdCallbacksChanged() override { ++changes; }
    } listener;
    juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (listener);

    int pipeEnds[2] = {};
    ASSERT_EQ (pipe (pipeEnds), 0);
    juce::LinuxEventLoop::registerFdCallback (pipeEnds[0], [] (int) {});
    EXPECT_EQ (listener.changes, 1);
    juce::LinuxEventLoop::unregisterFdCallback (pipeEnds[0]);
    EXPECT_EQ (listener.changes, 2);
    juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener (listener);
    close (pipeEnds[0]);
    close (pipeEnds[1]);
}

// The keyboard stays with the host because JUCE calls XSetInputFocus only through its table of X
// functions, whose entry juce-embedding replaces; the display's refresh rate is plain data that
// sets the pace of JUCE's window repaint timers.
TEST (JuceInternals, TheTablesJuceEmbeddingChangesAreWritable)
{
    static_assert (std::is_pointer_v<juce::X11Symbols::XSetInputFocus>,
                   "XSetInputFocus is no longer a function pointer type of JUCE's X table");
    static_assert (std::is_same_v<decltype (juce::X11Symbols::xSetInputFocus), juce::X11Symbols::XSetInputFocus>,
                   "JUCE's X table no longer holds XSetInputFocus as a member of its own type");
    static_assert (std::is_same_v<decltype (juce::Displays::Display::verticalFrequencyHz), std::optional<double>>,
                   "a display's refresh rate is no longer plain data");
    SUCCEED();
}
