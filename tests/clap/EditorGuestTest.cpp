#include "CorvaneHost.h"
#include "ParameterIds.h"

#include "EmbeddedGui.h"
#include "PluginParams.h"
#include "X11ParentWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

// The editor as a guest in the host's window, the way desktop hosts treat it: the host's scale
// applies whenever the host sets it, the host keeps its keyboard whatever the user clicks, and
// the editor's window has the size the host's window has. Mouse input is the user's, through
// the X server (XTEST), onto a screen larger than the largest editor.
namespace
{
    using claphost::EmbeddedGui;
    using claphost::GuiSize;
    using claphost::HostedPlugin;
    using claphost::X11ParentWindow;

    // Room for the editor at twice its size.
    constexpr uint32_t parentWidth = 1700, parentHeight = 1000;
    constexpr uint32_t hostWindowRgb = 0xFFFFFF;

    // Points of the 820 x 480 layout: the filter knob's centre, bare background left of the
    // logo, the delay-time box's centre.
    constexpr int filterKnobX = 130, filterKnobY = 328;
    constexpr int backgroundX = 10, backgroundY = 10;
    constexpr int delayTimeBoxX = 440, delayTimeBoxY = 431;
    // The first item of the box's menu, which opens under the box.
    constexpr int firstMenuItemY = 454;
    // The title, which opens the presets menu, and how far above that menu's bottom edge the
    // middle of its "Save preset…" row lies (under it: a separator and three rows).
    constexpr int titleX = 60, titleY = 28;
    constexpr int savePresetRowAboveMenuBottom = 89;

    constexpr int tickMilliseconds = 10;
    constexpr int mostPasses = 300;

    void runHostLoop (HostedPlugin& plugin, int passes)
    {
        for (int pass = 0; pass < passes; ++pass)
        {
            plugin.runReadyFds (tickMilliseconds);
            plugin.runTimers();
        }
    }

    // A host's idle time: its loop runs for this long of wall time.
    void runHostLoopFor (HostedPlugin& plugin, std::chrono::milliseconds time)
    {
        const auto end = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < end)
            runHostLoop (plugin, 1);
    }

    bool runHostLoopUntil (HostedPlugin& plugin, const std::function<bool()>& done)
    {
        for (int pass = 0; pass < mostPasses && !done(); ++pass)
            runHostLoop (plugin, 1);
        return done();
    }

    std::string text (std::optional<GuiSize> size)
    {
        return size ? std::to_string (size->width) + " x " + std::to_string (size->height) : "none";
    }

    std::string text (std::optional<X11ParentWindow::Size> size)
    {
        return size ? std::to_string (size->width) + " x " + std::to_string (size->height) : "no window";
    }

    // Whether the plug-in's window on the server has the size get_size tells the host.
    bool windowHasToldSize (const EmbeddedGui& gui, const X11ParentWindow& window)
    {
        const auto told = gui.size();
        const auto real = window.childWindowSize();
        return told && real && told->width == real->width && told->height == real->height;
    }

    ::testing::AssertionResult windowMatchesGetSize (HostedPlugin& plugin, const EmbeddedGui& gui,
                                                     const X11ParentWindow& window)
    {
        if (runHostLoopUntil (plugin, [&] { return windowHasToldSize (gui, window); }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "get_size tells " << text (gui.size()) << ", the window is " << text (window.childWindowSize());
    }

    // Embeds the editor in the window and lets the host's loop run until the window has the
    // size the host was told.
    ::testing::AssertionResult showEditor (HostedPlugin& plugin, const EmbeddedGui& gui, const X11ParentWindow& window)
    {
        if (!(gui.create() && gui.setParent (window.id()) && gui.show()))
            return ::testing::AssertionFailure() << "the editor did not open";
        if (auto sized = windowMatchesGetSize (plugin, gui, window); !sized)
            return sized;
        runHostLoop (plugin, 10);
        return ::testing::AssertionSuccess();
    }

    double filterValue (const HostedPlugin& plugin)
    {
        return claphost::PluginParams (plugin).value (ParamId::filter).value_or (std::nan (""));
    }
} // namespace

// Every test has the host's window, on a screen larger than the largest editor.
class EditorGuest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (window.isOpen()) << "no X display"; }

    X11ParentWindow window{parentWidth, parentHeight, hostWindowRgb};
};

// set_scale at any point of the editor's life: before or after it is embedded, while it shows,
// and for the next editor of the same instance.
TEST_F (EditorGuest, TheWindowHasTheSizeGetSizeTellsAtEveryScaleWhenever)
{

    enum class When
    {
        beforeSetParent,
        afterSetParent,
        afterShow,
    };
    struct Row
    {
        const char* what;
        When when;
        double scale;
        GuiSize expected;
    };
    const Row rows[] = {
        {"scale 2 before set_parent", When::beforeSetParent, 2.0, {1640, 960}},
        {"scale 2 after set_parent", When::afterSetParent, 2.0, {1640, 960}},
        {"scale 2 after show", When::afterShow, 2.0, {1640, 960}},
        {"scale 1.5 after show", When::afterShow, 1.5, {1230, 720}},
        {"back to scale 1 after show", When::afterShow, 1.0, {820, 480}},
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        auto plugin = CorvaneHost::create();
        ASSERT_NE (plugin, nullptr);
        const EmbeddedGui gui (*plugin);
        ASSERT_TRUE (gui.create());
        if (row.when == When::beforeSetParent)
        {
            ASSERT_TRUE (gui.setScale (row.scale));
        }
        ASSERT_TRUE (gui.setParent (window.id()));
        if (row.when == When::afterSetParent)
        {
            ASSERT_TRUE (gui.setScale (row.scale));
            // As a host does after a scale: its window takes the size the plug-in now tells.
            const auto told = gui.size();
            ASSERT_TRUE (told.has_value());
            ASSERT_TRUE (gui.setSize (*told));
        }
        ASSERT_TRUE (gui.show());
        if (row.when == When::afterShow)
        {
            runHostLoop (*plugin, 5);
            ASSERT_TRUE (gui.setScale (row.scale));
        }

        EXPECT_EQ (text (gui.size()), text (row.expected)) << "get_size";
        EXPECT_TRUE (windowMatchesGetSize (*plugin, gui, window));

        // The next editor of the instance keeps the scale, and says so.
        gui.destroy();
        ASSERT_TRUE (gui.create());
        ASSERT_TRUE (gui.setParent (window.id()));
        ASSERT_TRUE (gui.show());
        EXPECT_EQ (text (gui.size()), text (row.expected)) << "get_size of the next editor";
        EXPECT_TRUE (windowMatchesGetSize (*plugin, gui, window)) << "the next editor";
        gui.destroy();
    }
}

// The mouse lands where the editor draws: a drag on the filter knob where the scaled editor
// shows it turns the filter.
TEST_F (EditorGuest, InputLandsWhereTheScaledEditorDrawsIt)
{

    for (const auto scale : {1.0, 2.0})
    {
        SCOPED_TRACE ("scale " + std::to_string (scale));
        auto plugin = CorvaneHost::create();
        ASSERT_NE (plugin, nullptr);
        const EmbeddedGui gui (*plugin);
        ASSERT_TRUE (gui.create() && gui.setParent (window.id()) && gui.setScale (scale) && gui.show());
        ASSERT_TRUE (windowMatchesGetSize (*plugin, gui, window));
        runHostLoop (*plugin, 10);

        const auto at = [scale] (int logical) { return static_cast<int> (std::lround (logical * scale)); };
        const auto centred = filterValue (*plugin);
        ASSERT_TRUE (window.drag (at (filterKnobX), at (filterKnobY), 0, -at (60))) << "no XTEST on the server";
        EXPECT_TRUE (runHostLoopUntil (*plugin, [&] { return filterValue (*plugin) > centred + 0.05; }))
            << "a drag up on the knob left the filter at " << filterValue (*plugin) << ", from " << centred;
        gui.destroy();
    }
}

// The host's shortcuts (the space bar that starts it) keep working whatever the user clicks in
// the editor: no knob, box or menu needs the keyboard, so none takes it.
TEST_F (EditorGuest, ClicksLeaveTheKeyboardWithTheHost)
{
    auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const EmbeddedGui gui (*plugin);
    ASSERT_TRUE (showEditor (*plugin, gui, window));

    struct Row
    {
        const char* what;
        int x, y;
    };
    const Row rows[] = {
        {"a click on the filter knob", filterKnobX, filterKnobY},
        {"a click on the background", backgroundX, backgroundY},
        {"a click on the delay-time box", delayTimeBoxX, delayTimeBoxY},
        {"a click on the first item of its menu, \"1/4\"", delayTimeBoxX, firstMenuItemY},
    };
    window.takeInputFocus();
    ASSERT_TRUE (window.hasInputFocus());
    for (const auto& row : rows)
    {
        ASSERT_TRUE (window.click (row.x, row.y)) << "no XTEST on the server";
        // A menu takes no click in its first quarter of a second.
        runHostLoopFor (*plugin, std::chrono::milliseconds (400));
        EXPECT_TRUE (window.hasInputFocus()) << "the host's window lost the keyboard after " << row.what;
    }
    // The menu works without the keyboard.
    EXPECT_EQ (claphost::PluginParams (*plugin).value (ParamId::delayTime), 0.0) << "the delay time chosen in the menu";
    gui.destroy();
}

// A prompt that asks for a name takes the keyboard while it shows, for the user to type in it,
// and gives it back to the host's window once it closes.
TEST_F (EditorGuest, APromptForANameHasTheKeyboardOnlyWhileItShows)
{
    const auto dataHome = std::filesystem::temp_directory_path() / ("corvane-guest-" + std::to_string (getpid()));
    std::filesystem::remove_all (dataHome);
    ASSERT_EQ (setenv ("XDG_DATA_HOME", dataHome.c_str(), 1), 0);
    auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const EmbeddedGui gui (*plugin);
    ASSERT_TRUE (showEditor (*plugin, gui, window));
    window.takeInputFocus();

    ASSERT_TRUE (window.click (titleX, titleY)) << "no XTEST on the server";
    ASSERT_TRUE (runHostLoopUntil (*plugin, [&] { return window.popupArea().has_value(); })) << "no presets menu";
    // A menu takes no click in its first quarter of a second.
    runHostLoopFor (*plugin, std::chrono::milliseconds (400));
    EXPECT_TRUE (window.hasInputFocus()) << "the menu took the keyboard";
    const auto menu = *window.popupArea();
    ASSERT_TRUE (window.click (menu.x + 40, menu.y + static_cast<int> (menu.height) - savePresetRowAboveMenuBottom));
    EXPECT_TRUE (runHostLoopUntil (*plugin, [&] { return !window.hasInputFocus(); }))
        << "the prompt for the preset's name did not take the keyboard";

    ASSERT_TRUE (window.typeText ("Typed Here") && window.pressKey ("Return"));
    const auto preset = dataHome / "corvane" / "presets" / "Typed Here.corvanepreset";
    EXPECT_TRUE (runHostLoopUntil (*plugin, [&] { return std::filesystem::exists (preset); }))
        << "the name typed was not saved";
    EXPECT_TRUE (runHostLoopUntil (*plugin, [&] { return window.hasInputFocus(); }))
        << "the host's window did not get the keyboard back once the prompt closed";

    // From then on clicks leave the keyboard with the host again.
    ASSERT_TRUE (window.click (backgroundX, backgroundY));
    runHostLoopFor (*plugin, std::chrono::milliseconds (200));
    EXPECT_TRUE (window.hasInputFocus()) << "a click after the prompt took the keyboard";
    gui.destroy();
    std::filesystem::remove_all (dataHome);
}

// A control's tooltip shows once the pointer has rested on it (the tooltip's box is filled with
// the panel's light colour), and the editor stops following the pointer once it has left.
TEST_F (EditorGuest, TooltipsShowWhileThePointerRestsOnAControl)
{
    auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const EmbeddedGui gui (*plugin);
    ASSERT_TRUE (window.movePointer (1000, 800)) << "no XTEST on the server";
    ASSERT_TRUE (showEditor (*plugin, gui, window));

    constexpr uint32_t tooltipRgb = 0x10152A; // Theme::panelLight
    const auto before = window.countPixels (tooltipRgb);
    ASSERT_TRUE (window.movePointer (filterKnobX, filterKnobY));
    EXPECT_TRUE (runHostLoopUntil (*plugin, [&] { return window.countPixels (tooltipRgb) > before + 500; }))
        << "no tooltip after the pointer rested on the filter knob";

    ASSERT_TRUE (window.movePointer (1000, 800));
    EXPECT_TRUE (runHostLoopUntil (*plugin, [&] { return window.countPixels (tooltipRgb) == before; }))
        << "the tooltip stays after the pointer left the editor";
    gui.destroy();
}

// Dragging the editor's resize corner asks the host to follow; when the host can't, the editor
// goes back to the host's size rather than hang over the edge of the host's window.
TEST_F (EditorGuest, TheEditorKeepsTheHostsSizeWhenTheHostRefusesItsOwn)
{

    for (const auto refuses : {true, false})
    {
        SCOPED_TRACE (refuses ? "a host that refuses" : "a host that accepts");
        auto plugin = CorvaneHost::create();
        ASSERT_NE (plugin, nullptr);
        plugin->host().refuseResizeRequests (refuses);
        const EmbeddedGui gui (*plugin);
        ASSERT_TRUE (showEditor (*plugin, gui, window));

        // The corner is the editor's bottom-right 18 x 18 pixels.
        ASSERT_TRUE (window.drag (814, 474, 200, 117)) << "no XTEST on the server";
        runHostLoop (*plugin, 30);

        const auto& requests = plugin->host().calls().resizeRequests;
        ASSERT_FALSE (requests.empty()) << "the corner's drag asked the host for nothing";
        const auto expected = refuses ? GuiSize{820, 480} : requests.back();
        EXPECT_EQ (text (gui.size()), text (expected)) << "get_size after the drag";
        EXPECT_TRUE (windowMatchesGetSize (*plugin, gui, window));
        if (!refuses)
        {
            EXPECT_GT (expected.width, 820u) << "the drag grew the editor";
        }
        gui.destroy();
    }
}

// A host may work out the height for a width itself and round it its own way: any size within
// the limits whose height is within a pixel of the 820 : 480 ratio is taken as it is.
TEST_F (EditorGuest, SetSizeTakesHostRoundedSizesExactly)
{
    auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const EmbeddedGui gui (*plugin);
    ASSERT_TRUE (gui.create() && gui.setParent (window.id()) && gui.show());

    // 26 widths across the range (none but the first a multiple of 41, so the ratio's heights
    // have fractions), each with the height rounded down and up.
    for (uint32_t width = 615; width <= 1615; width += 40)
        for (const auto roundUp : {false, true})
        {
            const GuiSize size{width, (width * 480 + (roundUp ? 819 : 0)) / 820};
            SCOPED_TRACE (text (size));
            ASSERT_TRUE (gui.setSize (size)) << "set_size refused";
            EXPECT_EQ (text (gui.size()), text (size)) << "get_size";
            EXPECT_TRUE (windowMatchesGetSize (*plugin, gui, window));
        }

    struct Refused
    {
        const char* what;
        GuiSize size;
    };
    const Refused refused[] = {
        {"a height two pixels off the ratio", {820, 482}},
        {"a width below the limits", {614, 359}},
        {"a width above the limits", {1641, 961}},
    };
    for (const auto& row : refused)
        EXPECT_FALSE (gui.setSize (row.size)) << row.what;
    gui.destroy();
}
