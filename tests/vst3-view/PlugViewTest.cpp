#include "EditRecorder.h"
#include "PollingPlugFrame.h"
#include "RawVst3Host.h"

#include "X11ParentWindow.h"

#include <gtest/gtest.h>
#include <pluginterfaces/gui/iplugviewcontentscalesupport.h>

#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <string>

// The editor as a VST3 host opens it: the controller's view, given an IPlugFrame whose run loop
// is the host's own (fds watched with poll, timers), attached to the host's X window. The view
// is the editor at the host's scale and size, keeps the host's keyboard, and leaves nothing
// registered with the run loop once it goes. Mouse input is the user's, through the X server
// (XTEST), onto a screen with room for the editor at twice its size.
namespace
{
    using claphost::X11ParentWindow;

    constexpr uint32_t parentWidth = 1700, parentHeight = 1000;
    constexpr uint32_t hostWindowRgb = 0xFFFFFF;
    // The filter knob's centre in the 820 x 480 layout.
    constexpr int filterKnobX = 130, filterKnobY = 328;
    constexpr int mostPasses = 300;

    struct Size
    {
        int width = 0, height = 0;
    };

    std::string text (Size size) { return std::to_string (size.width) + " x " + std::to_string (size.height); }

    std::string text (std::optional<X11ParentWindow::Size> size)
    {
        return size ? std::to_string (size->width) + " x " + std::to_string (size->height) : "no window";
    }

    Size sizeOf (const Steinberg::ViewRect& rect) { return {rect.getWidth(), rect.getHeight()}; }

    // A view released when it goes out of scope, as a host lets go of it.
    struct ViewRelease
    {
        void operator() (Steinberg::IPlugView* view) const { view->release(); }
    };
    using View = std::unique_ptr<Steinberg::IPlugView, ViewRelease>;

    Size viewSize (Steinberg::IPlugView& view)
    {
        Steinberg::ViewRect rect;
        return view.getSize (&rect) == Steinberg::kResultTrue ? sizeOf (rect) : Size{};
    }

    bool setScale (Steinberg::IPlugView& view, float scale)
    {
        const Steinberg::FUnknownPtr<Steinberg::IPlugViewContentScaleSupport> scaling (&view);
        return scaling != nullptr && scaling->setContentScaleFactor (scale) == Steinberg::kResultTrue;
    }

    bool runUntil (PollingPlugFrame& frame, const std::function<bool()>& done)
    {
        for (int pass = 0; pass < mostPasses && !done(); ++pass)
            frame.runOnce (std::chrono::milliseconds (10));
        return done();
    }

    void runFor (PollingPlugFrame& frame, std::chrono::milliseconds time)
    {
        const auto end = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < end)
            frame.runOnce (std::chrono::milliseconds (10));
    }

    // Whether the editor's window inside the host's has the size the view tells.
    ::testing::AssertionResult windowHasViewSize (PollingPlugFrame& frame, Steinberg::IPlugView& view,
                                                  const X11ParentWindow& window)
    {
        const auto matches = [&]
        {
            const auto real = window.childWindowSize();
            const auto told = viewSize (view);
            return real && static_cast<int> (real->width) == told.width &&
                   static_cast<int> (real->height) == told.height;
        };
        if (runUntil (frame, matches))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the view tells " << text (viewSize (view)) << ", the window is " << text (window.childWindowSize());
    }

    void* parentHandle (const X11ParentWindow& window) { return reinterpret_cast<void*> (window.id()); }
} // namespace

// A host's instance in the host's window for each test; the controller reports edits to the
// host's handler. One more instance keeps the module loaded for the whole program, as a host
// keeps it.
class PlugViewTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { keepsModuleLoaded = RawVst3Host::load(); }
    static void TearDownTestSuite() { keepsModuleLoaded.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE (window.isOpen()) << "no X display";
        instance = RawVst3Host::load();
        ASSERT_NE (instance, nullptr) << "no instance";
        instance->controller().setComponentHandler (&hostEdits);
    }

    View openView (RawVst3Host& host, PollingPlugFrame& frame) const
    {
        View view (host.controller().createView (Steinberg::Vst::ViewType::kEditor));
        if (view != nullptr)
            view->setFrame (&frame);
        return view;
    }

    View openView (PollingPlugFrame& frame) const { return openView (*instance, frame); }

    static std::unique_ptr<RawVst3Host> keepsModuleLoaded;
    X11ParentWindow window{parentWidth, parentHeight, hostWindowRgb};
    // Before the instance, which reports to it until it goes.
    EditRecorder hostEdits;
    std::unique_ptr<RawVst3Host> instance;
};

std::unique_ptr<RawVst3Host> PlugViewTest::keepsModuleLoaded;

TEST_F (PlugViewTest, TheViewEmbedsOnlyInAnX11Window)
{
    PollingPlugFrame frame;
    const auto view = openView (frame);
    ASSERT_NE (view, nullptr) << "no editor view";

    struct Row
    {
        Steinberg::FIDString type;
        Steinberg::tresult expected;
    };
    const Row rows[] = {
        {Steinberg::kPlatformTypeX11EmbedWindowID, Steinberg::kResultTrue},
        {Steinberg::kPlatformTypeHWND, Steinberg::kResultFalse},
        {Steinberg::kPlatformTypeNSView, Steinberg::kResultFalse},
        {"", Steinberg::kResultFalse},
        {nullptr, Steinberg::kResultFalse},
    };
    for (const auto& row : rows)
        EXPECT_EQ (view->isPlatformTypeSupported (row.type), row.expected)
            << (row.type != nullptr ? row.type : "no type");
}

// The host's content scale applies before or after the view is attached: the view tells the
// scaled size and the editor's window has it; a scale while attached asks the host's window to
// follow.
TEST_F (PlugViewTest, TheWindowHasTheScaledSizeTheViewTells)
{
    struct Row
    {
        const char* what;
        bool afterAttached;
        float scale;
        Size expected;
    };
    const Row rows[] = {
        {"scale 1", false, 1.0f, {820, 480}},
        {"scale 2 before attached", false, 2.0f, {1640, 960}},
        {"scale 1.5 before attached", false, 1.5f, {1230, 720}},
        {"scale 2 while attached", true, 2.0f, {1640, 960}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        PollingPlugFrame frame;
        const auto view = openView (frame);
        ASSERT_NE (view, nullptr) << "no editor view";
        if (!row.afterAttached)
        {
            ASSERT_TRUE (setScale (*view, row.scale));
        }
        ASSERT_EQ (view->attached (parentHandle (window), Steinberg::kPlatformTypeX11EmbedWindowID),
                   Steinberg::kResultTrue);
        if (row.afterAttached)
        {
            ASSERT_TRUE (setScale (*view, row.scale));
            ASSERT_FALSE (frame.resizeRequests().empty()) << "the host's window was not asked to follow the scale";
            EXPECT_EQ (text (sizeOf (frame.resizeRequests().back())), text (row.expected)) << "the size asked for";
        }
        EXPECT_EQ (text (viewSize (*view)), text (row.expected)) << "getSize";
        EXPECT_TRUE (windowHasViewSize (frame, *view, window));
        // Only JUCE's loop, run from the host's callbacks, paints the editor over the host's white.
        const auto editorArea = static_cast<long> (row.expected.width) * row.expected.height;
        const auto whiteWithEditorPainted = static_cast<long> (parentWidth) * parentHeight - editorArea * 9 / 10;
        EXPECT_TRUE (runUntil (frame, [&] { return window.countPixels (hostWindowRgb) <= whiteWithEditorPainted; }))
            << "the editor did not paint: " << window.countPixels (hostWindowRgb) << " white pixels";
        view->removed();
    }
}

// A scale that is no scale is refused and changes nothing.
TEST_F (PlugViewTest, AScaleThatIsNoScaleIsRefused)
{
    PollingPlugFrame frame;
    const auto view = openView (frame);
    ASSERT_NE (view, nullptr) << "no editor view";
    const Steinberg::FUnknownPtr<Steinberg::IPlugViewContentScaleSupport> scaling (view.get());
    ASSERT_NE (scaling, nullptr) << "no content scale support";

    for (const auto scale :
         {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        SCOPED_TRACE ("scale " + std::to_string (scale));
        EXPECT_EQ (scaling->setContentScaleFactor (scale), Steinberg::kInvalidArgument);
        EXPECT_EQ (text (viewSize (*view)), text (Size{820, 480})) << "getSize";
    }
}

// A host resizing its window asks the view first; the answer is the largest size within the
// editor's limits that fits, with the 820 : 480 ratio, and a size the host then gives with onSize
// is the editor window's.
TEST_F (PlugViewTest, SizesKeepTheRatioAndTheWindowTakesTheHostsSize)
{
    PollingPlugFrame frame;
    const auto view = openView (frame);
    ASSERT_NE (view, nullptr) << "no editor view";
    ASSERT_EQ (view->canResize(), Steinberg::kResultTrue);
    ASSERT_EQ (view->attached (parentHandle (window), Steinberg::kPlatformTypeX11EmbedWindowID),
               Steinberg::kResultTrue);

    struct Row
    {
        const char* what;
        Size asked;
        Size expected;
    };
    const Row rows[] = {
        {"the editor's own size", {820, 480}, {820, 480}},
        {"a square", {1000, 1000}, {1000, 585}},
        {"wide: the height limits the width", {1640, 500}, {855, 500}},
        {"below the limits", {100, 100}, {615, 360}},
        {"beyond the limits", {4000, 4000}, {1640, 960}},
        {"scale 1.5's size", {1230, 720}, {1230, 720}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        Steinberg::ViewRect rect (0, 0, row.asked.width, row.asked.height);
        ASSERT_EQ (view->checkSizeConstraint (&rect), Steinberg::kResultTrue);
        EXPECT_EQ (text (sizeOf (rect)), text (row.expected)) << "checkSizeConstraint";

        ASSERT_EQ (view->onSize (&rect), Steinberg::kResultTrue);
        EXPECT_EQ (text (viewSize (*view)), text (row.expected)) << "getSize after onSize";
        EXPECT_TRUE (windowHasViewSize (frame, *view, window));
    }
    view->removed();
}

// Dragging the editor's resize corner asks the host's window to follow through resizeView; a
// host that refuses keeps the editor at the window's size.
TEST_F (PlugViewTest, TheEditorKeepsTheHostsSizeWhenTheHostRefusesItsOwn)
{
    for (const auto refuses : {true, false})
    {
        SCOPED_TRACE (refuses ? "a host that refuses" : "a host that accepts");
        PollingPlugFrame frame;
        frame.refuseResizes (refuses);
        const auto view = openView (frame);
        ASSERT_NE (view, nullptr) << "no editor view";
        ASSERT_EQ (view->attached (parentHandle (window), Steinberg::kPlatformTypeX11EmbedWindowID),
                   Steinberg::kResultTrue);
        ASSERT_TRUE (windowHasViewSize (frame, *view, window));
        runFor (frame, std::chrono::milliseconds (100));

        // The corner is the editor's bottom-right 18 x 18 pixels.
        ASSERT_TRUE (window.drag (814, 474, 200, 117)) << "no XTEST on the server";
        runFor (frame, std::chrono::milliseconds (300));

        ASSERT_FALSE (frame.resizeRequests().empty()) << "the corner's drag asked the host for nothing";
        const auto expected = refuses ? Size{820, 480} : sizeOf (frame.resizeRequests().back());
        EXPECT_EQ (text (viewSize (*view)), text (expected)) << "getSize after the drag";
        EXPECT_TRUE (windowHasViewSize (frame, *view, window));
        if (!refuses)
        {
            EXPECT_GT (expected.width, 820) << "the drag grew the editor";
        }
        view->removed();
    }
}

// The host's shortcuts keep working: turning a knob leaves the X input focus with the host's
// window, and the view hands every key and the wheel back to the host.
TEST_F (PlugViewTest, TheHostKeepsTheKeyboard)
{
    PollingPlugFrame frame;
    const auto view = openView (frame);
    ASSERT_NE (view, nullptr) << "no editor view";
    ASSERT_EQ (view->attached (parentHandle (window), Steinberg::kPlatformTypeX11EmbedWindowID),
               Steinberg::kResultTrue);
    ASSERT_TRUE (windowHasViewSize (frame, *view, window));
    runFor (frame, std::chrono::milliseconds (100));

    window.takeInputFocus();
    ASSERT_TRUE (window.hasInputFocus());
    ASSERT_TRUE (window.drag (filterKnobX, filterKnobY, 0, -60)) << "no XTEST on the server";
    EXPECT_TRUE (runUntil (frame, [&] { return !hostEdits.edits().empty(); }))
        << "the drag on the filter knob edited nothing";
    runFor (frame, std::chrono::milliseconds (400));
    EXPECT_TRUE (window.hasInputFocus()) << "the host's window lost the keyboard after a drag on the filter knob";

    EXPECT_EQ (view->onFocus (true), Steinberg::kResultTrue);
    EXPECT_EQ (view->onKeyDown (u' ', 0, 0), Steinberg::kResultFalse) << "the space bar taken from the host";
    EXPECT_EQ (view->onKeyUp (u' ', 0, 0), Steinberg::kResultFalse);
    EXPECT_EQ (view->onWheel (1.0f), Steinberg::kResultFalse);
    view->removed();
}

// However the host lets the view go, nothing stays registered with its run loop and no
// reference to its frame is kept; and the host's loop keeps running afterwards.
TEST_F (PlugViewTest, TheRunLoopIsLeftAsItWasWhenTheViewGoes)
{
    enum class Ending
    {
        removedThenReleased,
        releasedWhileAttached,
        removedAndAttachedAgain,
    };
    struct Row
    {
        const char* what;
        Ending ending;
    };
    const Row rows[] = {
        {"removed, then released", Ending::removedThenReleased},
        {"released while attached", Ending::releasedWhileAttached},
        {"removed, attached again, released while attached", Ending::removedAndAttachedAgain},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        PollingPlugFrame frame;
        auto view = openView (frame);
        ASSERT_NE (view, nullptr) << "no editor view";
        ASSERT_EQ (view->attached (parentHandle (window), Steinberg::kPlatformTypeX11EmbedWindowID),
                   Steinberg::kResultTrue);
        ASSERT_TRUE (windowHasViewSize (frame, *view, window));
        // JUCE's message queue and its X connection.
        EXPECT_GE (frame.watchedFds(), 2u) << "JUCE's fds are not watched while the view is attached";

        if (row.ending != Ending::releasedWhileAttached)
        {
            EXPECT_EQ (view->removed(), Steinberg::kResultTrue);
            EXPECT_EQ (window.childCount(), 0) << "removed() left the editor's window in the host's";
        }
        if (row.ending == Ending::removedAndAttachedAgain)
        {
            ASSERT_EQ (view->attached (parentHandle (window), Steinberg::kPlatformTypeX11EmbedWindowID),
                       Steinberg::kResultTrue);
            EXPECT_TRUE (windowHasViewSize (frame, *view, window)) << "attached again";
        }
        view.reset();
        EXPECT_EQ (frame.watchedFds(), 0u) << "fds left watched";
        EXPECT_EQ (frame.runningTimers(), 0u) << "timers left running";
        EXPECT_EQ (frame.referencesHeld(), 0) << "references to the host's frame kept";
        frame.runOnce (std::chrono::milliseconds (10));
    }
}

// Views of two instances: the first to attach holds JUCE's registrations with its host's run
// loop, and hands them to the other when it goes, so every fd is watched once, and always.
TEST_F (PlugViewTest, RegistrationsPassToTheViewThatStays)
{
    const auto second = RawVst3Host::load();
    ASSERT_NE (second, nullptr);
    X11ParentWindow secondWindow{parentWidth, parentHeight, hostWindowRgb};
    PollingPlugFrame firstFrame, secondFrame;
    View first = openView (firstFrame);
    View other = openView (*second, secondFrame);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (other, nullptr);

    ASSERT_EQ (first->attached (parentHandle (window), Steinberg::kPlatformTypeX11EmbedWindowID),
               Steinberg::kResultTrue);
    ASSERT_EQ (other->attached (parentHandle (secondWindow), Steinberg::kPlatformTypeX11EmbedWindowID),
               Steinberg::kResultTrue);
    ASSERT_TRUE (windowHasViewSize (firstFrame, *first, window));
    const auto watched = firstFrame.watchedFds();
    EXPECT_GE (watched, 2u);
    EXPECT_EQ (secondFrame.watchedFds(), 0u) << "JUCE's fds watched twice";

    first.reset();
    EXPECT_EQ (firstFrame.watchedFds(), 0u) << "the view that went left fds watched";
    EXPECT_EQ (secondFrame.watchedFds(), watched) << "the view that stays did not take the fds over";
    EXPECT_TRUE (windowHasViewSize (secondFrame, *other, secondWindow)) << "the editor that stays runs";
    other.reset();
    EXPECT_EQ (secondFrame.watchedFds(), 0u);
}

// Without a run loop nothing would ever run the editor: the view does not attach.
TEST_F (PlugViewTest, AHostWithoutARunLoopGetsNoEditor)
{
    PollingPlugFrame frame (false);
    const auto view = openView (frame);
    ASSERT_NE (view, nullptr) << "no editor view";
    EXPECT_EQ (view->attached (parentHandle (window), Steinberg::kPlatformTypeX11EmbedWindowID),
               Steinberg::kResultFalse);
    EXPECT_EQ (window.childCount(), 0);
}
