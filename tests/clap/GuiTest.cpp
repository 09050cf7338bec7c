#include "CorvaneHost.h"
#include "ParameterIds.h"

#include "EmbeddedGui.h"
#include "ProcessBlock.h"
#include "StateStreams.h"
#include "X11ParentWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <thread>
#include <vector>

// The editor as a desktop host shows it: embedded in the host's X11 window (Xvfb here, with no
// window manager), with JUCE's message loop run only from the host's main loop, that is from the
// timers and file descriptors the plug-in registered with its host.
namespace
{
    using claphost::EmbeddedGui;
    using claphost::GuiSize;
    using claphost::HostedPlugin;
    using claphost::MainThreadSupport;
    using claphost::X11ParentWindow;

    constexpr GuiSize openingSize{820, 480};
    constexpr GuiSize smallestSize{615, 360};
    constexpr GuiSize largestSize{1640, 960};

    // The host window's own colour, and the editor's background (Theme::bg).
    constexpr uint32_t hostWindowRgb = 0xFFFFFF;
    constexpr uint32_t editorBackgroundRgb = 0x05060B;

    // How long a host main-loop pass waits for a ready fd: a host's idle tick.
    constexpr int tickMilliseconds = 10;
    // Enough passes for anything the editor does on its own (its first paint takes about a
    // tenth of a second); a pass is at most one tick.
    constexpr int mostPasses = 500;

    std::unique_ptr<HostedPlugin> createWith (MainThreadSupport support)
    {
        auto plugin = HostedPlugin::create (CorvaneHost::library(), CorvaneHost::pluginId, support);
        EXPECT_NE (plugin, nullptr) << "no instance of " << CorvaneHost::pluginId;
        return plugin;
    }

    // One pass of each host's main loop: ready fds first, then every registered timer.
    void runHostLoops (const std::vector<HostedPlugin*>& plugins)
    {
        for (auto* plugin : plugins)
        {
            plugin->runReadyFds (tickMilliseconds);
            plugin->runTimers();
        }
    }

    bool runHostLoopsUntil (const std::vector<HostedPlugin*>& plugins, const std::function<bool()>& done)
    {
        for (int pass = 0; pass < mostPasses && !done(); ++pass)
            runHostLoops (plugins);
        return done();
    }

    void runHostLoopsFor (const std::vector<HostedPlugin*>& plugins, int passes)
    {
        for (int pass = 0; pass < passes; ++pass)
            runHostLoops (plugins);
    }

    // Created, embedded in the window and shown, in the order hosts use.
    ::testing::AssertionResult openEditor (const EmbeddedGui& gui, const X11ParentWindow& window)
    {
        if (!gui.create())
            return ::testing::AssertionFailure() << "gui.create (x11, embedded) refused";
        if (!gui.setParent (window.id()))
            return ::testing::AssertionFailure() << "gui.set_parent refused window " << window.id();
        if (!gui.show())
            return ::testing::AssertionFailure() << "gui.show refused";
        return ::testing::AssertionSuccess();
    }

    // Nothing the plug-in registered with its host is left, and it never unregistered
    // something it had not registered.
    void expectNothingRegistered (const claphost::RecordingHost& host)
    {
        EXPECT_TRUE (host.registeredTimers().empty()) << host.registeredTimers().size() << " timer(s) left registered";
        EXPECT_TRUE (host.registeredFds().empty()) << host.registeredFds().size() << " fd(s) left registered";
        EXPECT_EQ (host.calls().refusedLoopRequests, 0) << "unknown or doubled timer/fd requests";
    }

    // Once the editor has painted, the host window's own colour is all but gone (the editor
    // covers it) and the editor's background shows.
    bool editorHasPainted (const X11ParentWindow& window)
    {
        const auto area = static_cast<long> (openingSize.width) * openingSize.height;
        const auto hostColour = window.countPixels (hostWindowRgb);
        return hostColour >= 0 && hostColour < area / 100 && window.countPixels (editorBackgroundRgb) > area / 100;
    }

    // Whether the host window shows nothing but its own colour.
    bool showsHostWindowOnly (const X11ParentWindow& window)
    {
        return window.countPixels (hostWindowRgb) == static_cast<long> (openingSize.width) * openingSize.height;
    }

    // Both sides within a pixel of the 820 : 480 ratio.
    bool keepsAspectRatio (GuiSize size)
    {
        const auto crossDifference = std::abs (static_cast<long> (size.width) * openingSize.height -
                                               static_cast<long> (size.height) * openingSize.width);
        return crossDifference <= static_cast<long> (openingSize.height);
    }

    bool withinLimits (GuiSize size)
    {
        return size.width >= smallestSize.width && size.width <= largestSize.width &&
               size.height >= smallestSize.height && size.height <= largestSize.height;
    }
} // namespace

namespace claphost
{
    // Found by argument-dependent lookup from gtest's messages.
    std::ostream& operator<< (std::ostream& out, GuiSize size) { return out << size.width << " x " << size.height; }
} // namespace claphost

TEST (Gui, OffersEmbeddedX11Only)
{
    struct Row
    {
        const char* api;
        bool isFloating;
        bool supported;
    };
    const Row rows[] = {
        {CLAP_WINDOW_API_X11, false, true},      {CLAP_WINDOW_API_X11, true, false},
        {CLAP_WINDOW_API_WIN32, false, false},   {CLAP_WINDOW_API_COCOA, false, false},
        {CLAP_WINDOW_API_WAYLAND, false, false}, {CLAP_WINDOW_API_WAYLAND, true, false},
    };

    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const EmbeddedGui gui (*plugin);
    ASSERT_TRUE (gui.isAvailable()) << "no clap.gui with a host that offers timers and fds";

    for (const auto& row : rows)
    {
        EXPECT_EQ (gui.isApiSupported (row.api, row.isFloating), row.supported)
            << row.api << (row.isFloating ? " floating" : " embedded");
        EXPECT_EQ (gui.create (row.api, row.isFloating), row.supported)
            << "create " << row.api << (row.isFloating ? " floating" : " embedded");
        gui.destroy();
    }

    const auto preferred = gui.preferredApi();
    ASSERT_TRUE (preferred.has_value());
    EXPECT_EQ (preferred->api, CLAP_WINDOW_API_X11);
    EXPECT_FALSE (preferred->isFloating);
}

TEST (Gui, OpensAt820By480AndResizesAtThatRatio)
{
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const EmbeddedGui gui (*plugin);
    EXPECT_FALSE (gui.size().has_value()) << "a size before create";

    ASSERT_TRUE (gui.create());
    const auto size = gui.size();
    ASSERT_TRUE (size.has_value());
    EXPECT_EQ (*size, openingSize) << "opened at " << *size;
    EXPECT_TRUE (gui.canResize());

    const auto hints = gui.resizeHints();
    ASSERT_TRUE (hints.has_value());
    EXPECT_TRUE (hints->can_resize_horizontally);
    EXPECT_TRUE (hints->can_resize_vertically);
    EXPECT_TRUE (hints->preserve_aspect_ratio);
    EXPECT_EQ (static_cast<uint64_t> (hints->aspect_ratio_width) * openingSize.height,
               static_cast<uint64_t> (hints->aspect_ratio_height) * openingSize.width)
        << "ratio " << hints->aspect_ratio_width << " : " << hints->aspect_ratio_height << ", expected 820 : 480";
    gui.destroy();
}

TEST (Gui, AdjustsAnyBoxToTheRatioWithinItsLimits)
{
    struct Row
    {
        GuiSize wanted;
        GuiSize expected;
        uint32_t widthTolerance;
    };
    const Row rows[] = {
        {{100, 100}, smallestSize, 0},   {{0, 0}, smallestSize, 0},
        {{5000, 5000}, largestSize, 0},  {{820, 480}, openingSize, 0},
        {{1230, 2000}, {1230, 720}, 0},  {{2000, 720}, {1230, 720}, 1},
        {{1000, 10000}, {1000, 585}, 0}, {{615, 360}, smallestSize, 0},
        {{1640, 960}, largestSize, 0},   {{UINT32_MAX, UINT32_MAX}, largestSize, 0},
    };

    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const EmbeddedGui gui (*plugin);
    ASSERT_TRUE (gui.create());

    for (const auto& row : rows)
    {
        const auto adjusted = gui.adjustSize (row.wanted);
        ASSERT_TRUE (adjusted.has_value()) << "adjust_size refused " << row.wanted;
        EXPECT_NEAR (adjusted->width, row.expected.width, row.widthTolerance)
            << row.wanted << " became " << *adjusted << ", expected " << row.expected;
        EXPECT_EQ (adjusted->height, row.expected.height)
            << row.wanted << " became " << *adjusted << ", expected " << row.expected;
    }

    // Every answer over a sweep of host boxes: at the ratio, within the limits, inside the box
    // when the box allows it, the same when asked again, and taken by set_size.
    const uint32_t heights[] = {300, 360, 361, 480, 600, 719, 720, 960, 1000, 2000};
    std::set<std::pair<uint32_t, uint32_t>> answers;
    for (uint32_t width = 600; width <= 1700; ++width)
        for (const auto height : heights)
        {
            const GuiSize wanted{width, height};
            const auto adjusted = gui.adjustSize (wanted);
            ASSERT_TRUE (adjusted.has_value()) << "adjust_size refused " << wanted;
            ASSERT_TRUE (keepsAspectRatio (*adjusted)) << wanted << " became " << *adjusted;
            ASSERT_TRUE (withinLimits (*adjusted)) << wanted << " became " << *adjusted;
            if (width >= smallestSize.width && height >= smallestSize.height)
            {
                ASSERT_TRUE (adjusted->width <= width && adjusted->height <= height)
                    << wanted << " became " << *adjusted << ", larger than the host's box";
            }
            const auto again = gui.adjustSize (*adjusted);
            ASSERT_TRUE (again.has_value() && *again == *adjusted)
                << wanted << " became " << *adjusted << ", which became " << again.value_or (GuiSize{});
            answers.insert ({adjusted->width, adjusted->height});
        }

    for (const auto& [width, height] : answers)
    {
        const GuiSize answer{width, height};
        ASSERT_TRUE (gui.setSize (answer)) << "set_size refused adjust_size's answer " << answer;
        const auto size = gui.size();
        ASSERT_TRUE (size.has_value() && *size == answer)
            << "set_size " << answer << ", then get_size " << size.value_or (GuiSize{});
    }
    EXPECT_TRUE (plugin->host().calls().resizeRequests.empty())
        << "the editor asked the host to resize while following the host's own size";
    gui.destroy();
}

TEST (Gui, EmbedsInTheHostsWindowAndShowsAndHides)
{
    const X11ParentWindow window (openingSize.width, openingSize.height, hostWindowRgb);
    ASSERT_TRUE (window.isOpen()) << "no X display";
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const EmbeddedGui gui (*plugin);

    ASSERT_TRUE (openEditor (gui, window));
    EXPECT_EQ (window.childCount(), 1) << "the editor's window inside the host's";
    EXPECT_TRUE (gui.hide());
    EXPECT_TRUE (gui.show());
    gui.destroy();
    EXPECT_EQ (window.childCount(), 0) << "the editor's window outlived gui.destroy";
}

TEST (Gui, RefusesAWindowThatDoesNotExist)
{
    X11ParentWindow closed (openingSize.width, openingSize.height, hostWindowRgb);
    ASSERT_TRUE (closed.isOpen()) << "no X display";
    closed.destroyWindow();
    const X11ParentWindow window (openingSize.width, openingSize.height, hostWindowRgb);

    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const EmbeddedGui gui (*plugin);
    ASSERT_TRUE (gui.create());

    // Xlib's default handler would end the process at the X error this provokes.
    EXPECT_FALSE (gui.setParent (closed.id())) << "set_parent took a destroyed window";
    runHostLoopsFor ({plugin.get()}, 5);
    EXPECT_TRUE (gui.setParent (window.id())) << "set_parent refused a real window after a missing one";
    EXPECT_TRUE (gui.show());
    gui.destroy();
}

// A host that flushes its X requests from its own loop a moment after handing the window over
// (here from another thread, 30 ms later): set_parent waits for the window rather than
// refusing one the server has not seen yet.
TEST (Gui, WaitsForAWindowTheHostHasNotFlushedYet)
{
    X11ParentWindow window (openingSize.width, openingSize.height, hostWindowRgb, X11ParentWindow::Requests::deferred);
    ASSERT_TRUE (window.isOpen()) << "no X display";
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const EmbeddedGui gui (*plugin);
    ASSERT_TRUE (gui.create());

    std::thread hostsLoop (
        [&window]
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (30));
            window.flush();
        });
    const auto taken = gui.setParent (window.id());
    hostsLoop.join();
    EXPECT_TRUE (taken) << "set_parent refused a window the host flushed 30 ms later";
    EXPECT_TRUE (gui.show());
    EXPECT_EQ (window.childCount(), 1) << "the editor's window inside the host's";
    gui.destroy();
}

TEST (Gui, SurvivesTheHostWindowClosingFirst)
{
    X11ParentWindow window (openingSize.width, openingSize.height, hostWindowRgb);
    ASSERT_TRUE (window.isOpen()) << "no X display";
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const EmbeddedGui gui (*plugin);

    ASSERT_TRUE (openEditor (gui, window));
    runHostLoopsFor ({plugin.get()}, 5);
    // JUCE's window dies with its parent; destroying it again is an X error.
    window.destroyWindow();
    runHostLoopsFor ({plugin.get()}, 5);
    gui.destroy();
    runHostLoopsFor ({plugin.get()}, 5);
}

// A host's main loop runs JUCE's: from init on, the plug-in has JUCE's fds with its host; a host
// without fd support lends a timer while the editor shows, and no longer. With either alone the
// editor paints.
TEST (Gui, PaintsWhenTheHostRunsItsLoop)
{
    struct Row
    {
        const char* what;
        MainThreadSupport support;
    };
    const Row rows[] = {
        {"timers and fds", {true, true}},
        {"timers only", {true, false}},
        {"fds only", {false, true}},
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        const X11ParentWindow window (openingSize.width, openingSize.height, hostWindowRgb);
        ASSERT_TRUE (window.isOpen()) << "no X display";
        auto plugin = createWith (row.support);
        ASSERT_NE (plugin, nullptr);

        const auto& host = plugin->host();
        const auto timerWhileShown = !row.support.fileDescriptors;
        EXPECT_TRUE (host.registeredTimers().empty()) << "a timer registered with no editor shown";
        EXPECT_EQ (host.registeredFds().empty(), !row.support.fileDescriptors) << "fds registered at init";

        const EmbeddedGui gui (*plugin);
        ASSERT_TRUE (gui.isAvailable());
        ASSERT_TRUE (openEditor (gui, window));
        ASSERT_EQ (host.registeredTimers().size(), timerWhileShown ? 1u : 0u) << "timers while the editor shows";
        if (timerWhileShown)
        {
            const auto period = host.registeredTimers().begin()->second;
            EXPECT_TRUE (period > 0 && period <= 30) << "a period of " << period << " ms";
        }
        // Nothing paints outside the host's loop.
        EXPECT_FALSE (editorHasPainted (window)) << "painted before the host ran its loop";
        EXPECT_TRUE (runHostLoopsUntil ({plugin.get()}, [&window] { return editorHasPainted (window); }))
            << "after " << mostPasses << " passes of the host's loop, " << window.countPixels (hostWindowRgb) << " of "
            << openingSize.width * openingSize.height << " pixels still have the host window's colour";

        // Hidden, the host's window shows through again once the server has caught up, and the
        // timer is handed back.
        ASSERT_TRUE (gui.hide());
        EXPECT_TRUE (runHostLoopsUntil ({plugin.get()}, [&window] { return showsHostWindowOnly (window); }))
            << "the editor still shows after gui.hide";
        EXPECT_TRUE (host.registeredTimers().empty()) << "a timer left registered after gui.hide";
        gui.destroy();

        expectNothingRegistered (*HostedPlugin::destroyKeepingHost (std::move (plugin)));
    }
}

// JUCE's loop belongs to the loaded library: one instance's host holds the registrations for
// all, and when that instance goes the next one's host takes them over.
TEST (Gui, RegistrationsPassToTheNextInstance)
{
    auto first = CorvaneHost::create();
    auto second = CorvaneHost::create();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    const auto fds = first->host().registeredFds().size();
    EXPECT_GE (fds, 1u);
    EXPECT_TRUE (second->host().registeredFds().empty()) << "both hosts watch JUCE's fds";

    expectNothingRegistered (*HostedPlugin::destroyKeepingHost (std::move (first)));
    EXPECT_EQ (second->host().registeredFds().size(), fds) << "the fds were not handed over";

    // The loop still runs through the second host: an editor opened now paints.
    const X11ParentWindow window (openingSize.width, openingSize.height, hostWindowRgb);
    ASSERT_TRUE (window.isOpen()) << "no X display";
    const EmbeddedGui gui (*second);
    ASSERT_TRUE (openEditor (gui, window));
    EXPECT_TRUE (runHostLoopsUntil ({second.get()}, [&window] { return editorHasPainted (window); }))
        << "no paint through the host that took the registrations over";
    gui.destroy();

    expectNothingRegistered (*HostedPlugin::destroyKeepingHost (std::move (second)));
}

TEST (Gui, OpensAndClosesAHundredTimes)
{
    const X11ParentWindow window (openingSize.width, openingSize.height, hostWindowRgb);
    ASSERT_TRUE (window.isOpen()) << "no X display";
    auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const EmbeddedGui gui (*plugin);

    for (int round = 0; round < 100; ++round)
    {
        ASSERT_TRUE (openEditor (gui, window)) << "round " << round;
        runHostLoopsFor ({plugin.get()}, 2);
        ASSERT_TRUE (gui.hide()) << "round " << round;
        gui.destroy();
        ASSERT_FALSE (gui.size().has_value()) << "an editor is left after gui.destroy, round " << round;
        ASSERT_EQ (window.childCount(), 0) << "windows left in the host's window, round " << round;
    }
    EXPECT_TRUE (plugin->host().registeredTimers().empty()) << "a timer left registered with no editor shown";
    expectNothingRegistered (*HostedPlugin::destroyKeepingHost (std::move (plugin)));
}

// The host's audio calls come between its gui calls, on the same thread here.
TEST (Gui, EditorComesAndGoesWhileAudioRuns)
{
    constexpr uint32_t blockSize = 256;
    const X11ParentWindow window (openingSize.width, openingSize.height, hostWindowRgb);
    ASSERT_TRUE (window.isOpen()) << "no X display";
    auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (CorvaneHost::start (*plugin, 48000.0, blockSize));
    const EmbeddedGui gui (*plugin);
    claphost::ProcessBlock block (2, blockSize);

    int blockIndex = 0;
    const auto processSome = [&] (int blocks)
    {
        for (int i = 0; i < blocks; ++i, ++blockIndex)
        {
            for (uint32_t channel = 0; channel < 2; ++channel)
                for (uint32_t frame = 0; frame < blockSize; ++frame)
                    block.input (channel)[frame] = 0.5f * std::sin (0.03f * static_cast<float> (frame + channel));
            block.inputEvents().clear();
            block.inputEvents().addParamValue (0, ParamId::delay, (blockIndex % 10) / 10.0);
            block.outputEvents().clear();
            ASSERT_EQ (plugin->process (block, blockSize), CLAP_PROCESS_CONTINUE) << "block " << blockIndex;
            for (uint32_t channel = 0; channel < 2; ++channel)
                for (uint32_t frame = 0; frame < blockSize; ++frame)
                    ASSERT_TRUE (std::isfinite (block.output (channel)[frame])) << "block " << blockIndex;
            runHostLoops ({plugin.get()});
        }
    };

    for (int round = 0; round < 5; ++round)
    {
        processSome (4);
        ASSERT_TRUE (openEditor (gui, window)) << "round " << round;
        processSome (8);
        gui.destroy();
        processSome (4);
    }
    expectNothingRegistered (*HostedPlugin::destroyKeepingHost (std::move (plugin)));
}

TEST (Gui, LoadsAStateWithTheEditorOpen)
{
    const X11ParentWindow window (openingSize.width, openingSize.height, hostWindowRgb);
    ASSERT_TRUE (window.isOpen()) << "no X display";
    auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);

    CorvaneHost::setParams (*plugin, {{ParamId::filter, 0.8}, {ParamId::reverb, 0.6}});
    const auto saved = claphost::StateStreams (*plugin).save();
    ASSERT_TRUE (saved.has_value());
    const auto savedValues = CorvaneHost::paramValues (*plugin);
    CorvaneHost::setParams (*plugin, {{ParamId::filter, 0.2}, {ParamId::reverb, 0.0}});

    const EmbeddedGui gui (*plugin);
    ASSERT_TRUE (openEditor (gui, window));
    runHostLoopsFor ({plugin.get()}, 5);
    ASSERT_TRUE (claphost::StateStreams (*plugin).load (*saved));
    runHostLoopsFor ({plugin.get()}, 10);

    EXPECT_EQ (CorvaneHost::paramValues (*plugin), savedValues);
    EXPECT_EQ (gui.size().value_or (GuiSize{}), openingSize) << "the editor changed size at a state load";
    EXPECT_TRUE (runHostLoopsUntil ({plugin.get()}, [&window] { return editorHasPainted (window); }));
    gui.destroy();
    expectNothingRegistered (*HostedPlugin::destroyKeepingHost (std::move (plugin)));
}

TEST (Gui, DestroyingThePluginClosesItsEditor)
{
    const X11ParentWindow window (openingSize.width, openingSize.height, hostWindowRgb);
    ASSERT_TRUE (window.isOpen()) << "no X display";
    auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (CorvaneHost::start (*plugin, 48000.0, 512));

    ASSERT_TRUE (openEditor (EmbeddedGui (*plugin), window));
    ASSERT_TRUE (runHostLoopsUntil ({plugin.get()}, [&window] { return editorHasPainted (window); }));

    expectNothingRegistered (*HostedPlugin::destroyKeepingHost (std::move (plugin)));
    EXPECT_EQ (window.childCount(), 0) << "the editor's window outlived the plug-in";
}

// Without a way to run JUCE's loop on the host's main thread an editor could never paint or take
// input: none opens, and the host hears why. The extension itself may still be offered, because
// hosts probe it with an instance whose host offers nothing.
TEST (Gui, NoEditorForAHostWithoutTimersOrFds)
{
    auto plugin = createWith ({false, false});
    ASSERT_NE (plugin, nullptr);
    const EmbeddedGui gui (*plugin);
    if (gui.isAvailable())
    {
        EXPECT_FALSE (gui.create()) << "an editor opened for a host with no timers and no fds";
        EXPECT_FALSE (gui.size().has_value());
    }

    const auto& messages = plugin->host().calls().logMessages;
    const auto explains = [] (const claphost::LogMessage& message)
    { return message.text.find ("timer-support") != std::string::npos; };
    EXPECT_TRUE (std::any_of (messages.begin(), messages.end(), explains))
        << "no clap.log message about timer-support among " << messages.size() << " message(s)";
    expectNothingRegistered (plugin->host());
}
