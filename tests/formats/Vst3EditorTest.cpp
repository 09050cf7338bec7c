#include "Vst3Hosting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

// Last: Xlib's macros (None, Bool) would clash with the headers above.
#include "X11Windows.h"

// The VST3's editor as JUCE's own VST3 host opens it: plugin->createEditor() puts the plug-in's
// view in an X window of JUCE's, attached with JUCE's run loop (its fds on JUCE's own Linux event
// loop, which this test steps), and sizes JUCE's editor from what the view tells.
namespace juce
{
    // JUCE's own step of its message loop on Linux, as hosts' adapters drive it.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
    // Steps JUCE's loop, this process's and through its run loop the plug-in's, until done or
    // two seconds have gone.
    bool runUntil (const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (2);
        while (!done() && std::chrono::steady_clock::now() < end)
            if (!juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (5);
        return done();
    }

    // The windows of this size among a window's descendants, viewable or not.
    int windowsOfSize (Display* display, Window window, int width, int height)
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return 0;
        int found = 0;
        for (unsigned int index = 0; index < count; ++index)
        {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes (display, children[index], &attributes) != 0 && attributes.width == width &&
                attributes.height == height)
                ++found;
            found += windowsOfSize (display, children[index], width, height);
        }
        if (children != nullptr)
            XFree (children);
        return found;
    }

    std::string text (juce::Rectangle<int> area)
    {
        return std::to_string (area.getWidth()) + " x " + std::to_string (area.getHeight());
    }
} // namespace

TEST (Vst3EditorInJucesHost, OpensEmbeddedAtTheEditorsSizeAndCloses)
{
    // JUCE's host window looks up a window manager's atoms, which an Xvfb without one lacks.
    auto* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr) << "no X display";
    X11Windows::internWindowManagerAtoms (display);
    XCloseDisplay (display);
    // Hosts have an X error handler of their own (their toolkit's), and JUCE's host code asks for
    // properties a bare server lacks: Xlib's default handler would end the test at the first.
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });

    auto plugin = Vst3Hosting::createVst3();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());

    for (int opening = 1; opening <= 2; ++opening)
    {
        SCOPED_TRACE ("opening " + std::to_string (opening));
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditor());
        ASSERT_NE (editor, nullptr) << "JUCE's host got no view";
        // The host's window: a plain top-level window of JUCE's holding the editor.
        juce::Component window;
        window.setSize (900, 600);
        window.addAndMakeVisible (*editor);
        window.addToDesktop (0);
        window.setVisible (true);

        EXPECT_TRUE (runUntil ([&] { return editor->getWidth() == 820 && editor->getHeight() == 480; }))
            << "JUCE's editor is " << text (editor->getBounds()) << ", expected 820 x 480";
        // Inside JUCE's window, the window JUCE's host embeds the view in and the editor's own
        // window in that, both at the editor's size.
        const auto hostWindow = reinterpret_cast<Window> (window.getWindowHandle());
        auto* looking = XOpenDisplay (nullptr);
        ASSERT_NE (looking, nullptr);
        EXPECT_TRUE (runUntil ([&] { return windowsOfSize (looking, hostWindow, 820, 480) >= 2; }))
            << windowsOfSize (looking, hostWindow, 820, 480) << " windows of 820 x 480 in JUCE's window";
        XCloseDisplay (looking);
        // The view keeps JUCE's loop busy only with what it needs: the host's loop keeps running.
        runUntil ([] { return false; });
        window.removeChildComponent (editor.get());
        editor.reset();
        window.removeFromDesktop();
    }
}
