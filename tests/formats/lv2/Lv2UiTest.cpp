// The editor as Corvane.lv2's X11 UI, in a minimal LV2 UI host over Debian's suil: embedded in a
// window of ours, run by our idle calls, with the user's mouse through XTEST. A change in the
// editor reaches the control port, with the host's touch around it; a value the host sends moves
// the editor's control; with instance-access the editor shows the instance's own processor.

#include "HostedLv2Instance.h"
#include "SuilUiHost.h"

#include "X11ParentWindow.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <chrono>
#include <functional>
#include <thread>

namespace
{
    using claphost::X11ParentWindow;

    constexpr uint32_t parentWidth = 1000, parentHeight = 600;
    constexpr uint32_t hostWindowRgb = 0xFFFFFF;
    // The filter knob's centre in the 820 x 480 layout.
    constexpr int filterKnobX = 130, filterKnobY = 328;
    constexpr int mostIdleCalls = 300;

    // A host's idle calls, every 10 ms, until done or about three seconds have passed.
    bool idleUntil (SuilUiHost& ui, const std::function<bool()>& done)
    {
        for (int call = 0; call < mostIdleCalls && !done(); ++call)
        {
            EXPECT_EQ (ui.idle(), 0) << "the UI asked to be closed";
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
        return done();
    }

    void idleFor (SuilUiHost& ui, int calls)
    {
        for (int call = 0; call < calls; ++call)
        {
            ui.idle();
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
    }

    struct Setup
    {
        const char* what;
        bool instanceAccess;
        bool announceIdle;
    };
    const Setup setups[] = {
        {"with instance-access", true, true},
        {"without instance-access", false, true},
        {"without the idle feature (Qtractor)", true, false},
    };

    // An instance and its UI embedded in the host's window.
    struct UiSession
    {
        UiSession (const X11ParentWindow& window, const Setup& setup)
            : lv2 (world, 48000.0, 256),
              ui (world, setup.instanceAccess ? lv2.lilvInstance() : nullptr, window.id(), setup.announceIdle)
        {
        }

        Lv2HostWorld world;
        HostedLv2Instance lv2;
        SuilUiHost ui;
        const uint32_t filterPort = world.portIndex ("filter");
    };
} // namespace

TEST (Lv2Ui, OpensInTheHostsWindowAtTheEditorsSize)
{
    X11ParentWindow window (parentWidth, parentHeight, hostWindowRgb);
    ASSERT_TRUE (window.isOpen()) << "no X display";
    UiSession session (window, setups[0]);
    auto& ui = session.ui;
    ASSERT_TRUE (session.lv2.isValid() && ui.isOpen());
    EXPECT_NE (ui.widget(), 0u);
    ASSERT_FALSE (ui.resizeRequests().empty()) << "the UI told the host no size";
    EXPECT_EQ (ui.resizeRequests().front().width, 820);
    EXPECT_EQ (ui.resizeRequests().front().height, 480);

    // The editor's panel is dark: most of its pixels are not the host window's white.
    const auto editorPixels = [&]
    { return static_cast<long> (parentWidth * parentHeight) - window.countPixels (hostWindowRgb); };
    EXPECT_TRUE (idleUntil (ui, [&] { return editorPixels() > 820 * 480 * 9 / 10; }))
        << "the editor painted " << editorPixels() << " pixels into the host's window";
    EXPECT_LE (editorPixels(), 820 * 480) << "the editor painted beyond its 820 x 480";
    const auto size = window.childWindowSize();
    ASSERT_TRUE (size.has_value());
    EXPECT_EQ (size->width, 820u);
    EXPECT_EQ (size->height, 480u);
}

TEST (Lv2Ui, ADragOnAKnobIsWrittenToItsPortBetweenTouches)
{
    X11ParentWindow window (parentWidth, parentHeight, hostWindowRgb);
    ASSERT_TRUE (window.isOpen()) << "no X display";

    for (const auto& setup : setups)
    {
        SCOPED_TRACE (setup.what);
        UiSession session (window, setup);
        auto& ui = session.ui;
        const auto filterPort = session.filterPort;
        ASSERT_TRUE (session.lv2.isValid() && ui.isOpen());
        idleFor (ui, 10);
        ASSERT_TRUE (window.drag (filterKnobX, filterKnobY, 0, -60)) << "no XTEST on the server";
        EXPECT_TRUE (idleUntil (ui, [&] { return ui.lastWrite (filterPort).value_or (0.0f) > 0.05f; }))
            << "the drag wrote " << ui.lastWrite (filterPort).value_or (0.0f) << " to the filter's port";

        ASSERT_FALSE (ui.touches().empty()) << "no touch around the drag";
        EXPECT_EQ (ui.touches().front().port, filterPort);
        EXPECT_TRUE (ui.touches().front().grabbed);
        EXPECT_EQ (ui.touches().back().port, filterPort);
        EXPECT_FALSE (ui.touches().back().grabbed);
        for (const auto& write : ui.writes())
            EXPECT_EQ (write.port, filterPort) << "a drag on the filter wrote to port " << write.port;
    }
}

// The host closes the UI while the user still holds a knob: the touch is released, or the host
// takes the port as held, and ignores its automation, for ever.
TEST (Lv2Ui, ClosingTheUiMidDragReleasesTheTouch)
{
    X11ParentWindow window (parentWidth, parentHeight, hostWindowRgb);
    ASSERT_TRUE (window.isOpen()) << "no X display";
    UiSession session (window, setups[0]);
    auto& ui = session.ui;
    ASSERT_TRUE (session.lv2.isValid() && ui.isOpen());
    idleFor (ui, 10);
    ASSERT_TRUE (window.holdDrag (filterKnobX, filterKnobY, 0, -60)) << "no XTEST on the server";
    EXPECT_TRUE (idleUntil (ui, [&] { return ui.lastWrite (session.filterPort).value_or (0.0f) > 0.05f; }));

    ui.close();
    window.releaseButton();
    ASSERT_FALSE (ui.touches().empty()) << "no touch around the drag";
    EXPECT_TRUE (ui.touches().front().grabbed);
    EXPECT_EQ (ui.touches().back().port, session.filterPort);
    EXPECT_FALSE (ui.touches().back().grabbed) << "the touch is still held";
}

// The host sets the filter far to the left; a small drag up then starts from there.
TEST (Lv2Ui, AValueFromTheHostMovesTheEditorsControl)
{
    X11ParentWindow window (parentWidth, parentHeight, hostWindowRgb);
    ASSERT_TRUE (window.isOpen()) << "no X display";

    for (const auto& setup : setups)
    {
        SCOPED_TRACE (setup.what);
        UiSession session (window, setup);
        auto& ui = session.ui;
        const auto filterPort = session.filterPort;
        ASSERT_TRUE (session.lv2.isValid() && ui.isOpen());
        // As hosts do: the port takes the value (and the instance at its next run), then the UI
        // hears of it.
        session.lv2.setControl ("filter", -0.8f);
        session.lv2.run (256);
        ui.sendPortValue (filterPort, -0.8f);
        idleFor (ui, 20);
        EXPECT_TRUE (ui.writes().empty()) << "the host's own value went back to it";

        ASSERT_TRUE (window.drag (filterKnobX, filterKnobY, 0, -10)) << "no XTEST on the server";
        EXPECT_TRUE (idleUntil (ui, [&] { return ui.lastWrite (filterPort).has_value(); }));
        const auto written = ui.lastWrite (filterPort).value_or (0.0f);
        EXPECT_GT (written, -0.8f);
        EXPECT_LT (written, -0.5f) << "the drag did not start from the host's value";
    }
}

// With instance-access the editor is the instance's own: what the user turns is the instance's
// parameter at once, before any run (and the editor's meters and tempo are the instance's).
TEST (Lv2Ui, WithInstanceAccessTheEditorTurnsTheInstancesOwnParameter)
{
    X11ParentWindow window (parentWidth, parentHeight, hostWindowRgb);
    ASSERT_TRUE (window.isOpen()) << "no X display";
    UiSession session (window, setups[0]);
    auto& ui = session.ui;
    ASSERT_TRUE (session.lv2.isValid() && ui.isOpen());
    const auto before = session.lv2.saveState();
    ASSERT_TRUE (before.has_value());

    idleFor (ui, 10);
    ASSERT_TRUE (window.drag (filterKnobX, filterKnobY, 0, -60)) << "no XTEST on the server";
    ASSERT_TRUE (idleUntil (ui, [&] { return ui.lastWrite (session.filterPort).has_value(); }));
    const auto after = session.lv2.saveState();
    ASSERT_TRUE (after.has_value());
    EXPECT_NE (after->value, before->value) << "the instance's document did not change with the editor";
}

// A host carries the editor's writes to the port a run late and echoes them back to the UI
// later still, in the reverse order (hosts echo at GUI rate, from a queue of their own). With
// instance-access the ports alone move the sound: at the end the port, the instance's parameter
// (which the editor's knob follows) and the sound all hold the drag's last value.
TEST (Lv2Ui, ADragWhileTheHostEchoesLateEndsWithPortAndSoundAgreeing)
{
    X11ParentWindow window (parentWidth, parentHeight, hostWindowRgb);
    ASSERT_TRUE (window.isOpen()) << "no X display";
    UiSession session (window, setups[0]);
    auto& ui = session.ui;
    auto& lv2 = session.lv2;
    ASSERT_TRUE (lv2.isValid() && ui.isOpen());
    lv2.activate();
    lv2.run (256);

    idleFor (ui, 10);
    ASSERT_TRUE (window.drag (filterKnobX, filterKnobY, 0, -60)) << "no XTEST on the server";
    ASSERT_TRUE (idleUntil (ui, [&] { return ui.touches().size() >= 2; })) << "the drag never ended";
    std::vector<float> written;
    for (const auto& write : ui.writes())
        if (write.port == session.filterPort)
            written.push_back (write.value);
    ASSERT_GE (written.size(), 2u) << "the drag wrote too few values to echo out of order";
    const auto writesOfTheDrag = ui.writes().size();

    for (size_t step = 0; step < written.size(); ++step)
    {
        lv2.setControl ("filter", written[step]);
        lv2.run (256);
        ui.sendPortValue (session.filterPort, written[written.size() - 1 - step]);
        ui.idle();
        lv2.run (256);
    }
    idleFor (ui, 10);
    lv2.run (256);

    const auto last = written.back();
    EXPECT_FLOAT_EQ (lv2.control ("filter"), last);
    const auto saved = lv2.saveState();
    ASSERT_TRUE (saved.has_value());
    const auto xml =
        juce::AudioProcessor::getXmlFromBinary (saved->value.data(), static_cast<int> (saved->value.size()));
    ASSERT_NE (xml, nullptr);
    auto* filter = xml->getChildByAttribute ("id", "filter");
    ASSERT_NE (filter, nullptr);
    EXPECT_NEAR (filter->getDoubleAttribute ("value"), last, 1.0e-6) << "the sound is apart from the port";
    EXPECT_EQ (ui.writes().size(), writesOfTheDrag) << "the host's echoes were written back to it as the user's";
}

// The editor keeps its ratio: its resize corner asks the host for a size at the ratio, and a size
// the host gives is filled by the largest editor within it, between the editor's limits.
TEST (Lv2Ui, SizesKeepTheEditorsRatio)
{
    X11ParentWindow window (parentWidth, parentHeight, hostWindowRgb);
    ASSERT_TRUE (window.isOpen()) << "no X display";
    UiSession session (window, setups[0]);
    auto& ui = session.ui;
    ASSERT_TRUE (session.lv2.isValid() && ui.isOpen());
    idleFor (ui, 10);

    ASSERT_TRUE (window.drag (814, 474, 100, 30)) << "no XTEST on the server";
    EXPECT_TRUE (idleUntil (ui, [&] { return ui.resizeRequests().size() > 1; })) << "the corner asked the host nothing";
    const auto asked = ui.resizeRequests().back();
    EXPECT_GT (asked.width, 820);
    EXPECT_NEAR (asked.height, asked.width * 480.0 / 820.0, 1.0) << asked.width << " x " << asked.height;

    struct Row
    {
        int width, height;
        uint32_t expectedWidth, expectedHeight;
    };
    const Row rows[] = {
        {1025, 700, 1025, 600}, // width leads
        {1640, 500, 855, 500},  // the height limits the width (855 / 1.708 rounds to 500)
        {100, 100, 615, 360},   // the smallest editor
        {3000, 3000, 1640, 960} // the largest
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (std::to_string (row.width) + " x " + std::to_string (row.height));
        EXPECT_EQ (ui.giveSize (row.width, row.height), 0);
        EXPECT_TRUE (idleUntil (ui,
                                [&]
                                {
                                    const auto size = window.childWindowSize();
                                    return size && size->width == row.expectedWidth &&
                                           size->height == row.expectedHeight;
                                }))
            << "the editor's window is " << window.childWindowSize().value_or (X11ParentWindow::Size{}).width << " x "
            << window.childWindowSize().value_or (X11ParentWindow::Size{}).height;
    }
}
