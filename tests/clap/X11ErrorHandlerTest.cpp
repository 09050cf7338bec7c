// Two copies of the plug-in's library in one host, each with its editor open, as when a maker's
// CLAP and LV2 are loaded together: Xlib's error handler is one for the whole process, so
// whatever either copy does with it must leave nothing that leads into a copy already unloaded,
// in whichever order they go, and whether or not the host chains handlers of its own.

#include "CorvaneHost.h"

#include "EmbeddedGui.h"
#include "HostedPlugin.h"
#include "PluginLibrary.h"
#include "X11ParentWindow.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{
    namespace fs = std::filesystem;
    using claphost::EmbeddedGui;
    using claphost::HostedPlugin;
    using claphost::PluginLibrary;

    // What the host's own handlers saw.
    int hostErrors = 0;
    XErrorHandler chainedTo = nullptr;

    int countHostError (Display*, XErrorEvent*)
    {
        ++hostErrors;
        return 0;
    }

    // A host's handler installed after the plug-ins', passing each error on to the one before.
    int countAndChain (Display* display, XErrorEvent* error)
    {
        ++hostErrors;
        return chainedTo != nullptr ? chainedTo (display, error) : 0;
    }

    bool isLoaded (const std::string& path)
    {
        std::ifstream maps ("/proc/self/maps");
        for (std::string line; std::getline (maps, line);)
            if (line.find (path) != std::string::npos)
                return true;
        return false;
    }

    // One copy of the plug-in file, loaded, with an instance whose editor is open in the window.
    struct LoadedCopy
    {
        LoadedCopy (const std::string& path, unsigned long window) : library (path)
        {
            if (!library.init())
                return;
            plugin = HostedPlugin::create (library, CorvaneHost::pluginId);
            if (plugin == nullptr)
                return;
            gui = std::make_unique<EmbeddedGui> (*plugin);
            editorOpen = gui->create() && gui->setParent (window) && gui->show();
        }

        ~LoadedCopy()
        {
            if (gui != nullptr)
                gui->destroy();
            gui.reset();
            plugin.reset();
        }

        PluginLibrary library;
        std::unique_ptr<HostedPlugin> plugin;
        std::unique_ptr<EmbeddedGui> gui;
        bool editorOpen = false;
    };

    // An X error on the host's own connection: a question about a window it has destroyed.
    void provokeHostError (Display* display)
    {
        const auto gone = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 10, 10, 0, 0, 0);
        XDestroyWindow (display, gone);
        XWindowAttributes attributes{};
        XGetWindowAttributes (display, gone, &attributes);
        XSync (display, False);
    }
} // namespace

TEST (X11ErrorHandler, TwoCopiesUnloadInEitherOrderWithoutLeavingAHandlerBehind)
{
    const struct
    {
        const char* what;
        bool firstLoadedGoesFirst;
        bool hostChainsAfterThePlugins;
    } cases[] = {
        {"the first loaded goes first", true, false},
        {"the last loaded goes first", false, false},
        {"the first loaded goes first, the host chaining", true, true},
        {"the last loaded goes first, the host chaining", false, true},
    };

    const fs::path folder = fs::temp_directory_path() / ("corvane-two-copies-" + std::to_string (getpid()));
    const std::string paths[] = {(folder / "a" / "Corvane.clap").string(), (folder / "b" / "Corvane.clap").string()};
    for (const auto& path : paths)
    {
        fs::create_directories (fs::path (path).parent_path());
        fs::copy_file (CorvaneHost::pluginPath(), path, fs::copy_options::overwrite_existing);
    }

    Display* hostDisplay = XOpenDisplay (nullptr);
    ASSERT_NE (hostDisplay, nullptr) << "no X display";
    const claphost::X11ParentWindow window (820, 480, 0xFFFFFF);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto before = XSetErrorHandler (countHostError);
        {
            auto first = std::make_unique<LoadedCopy> (paths[0], window.id());
            auto second = std::make_unique<LoadedCopy> (paths[1], window.id());
            ASSERT_TRUE (first->editorOpen && second->editorOpen);
            if (c.hostChainsAfterThePlugins)
                chainedTo = XSetErrorHandler (countAndChain);

            auto& goesFirst = c.firstLoadedGoesFirst ? first : second;
            auto& goesLast = c.firstLoadedGoesFirst ? second : first;
            const auto& firstPath = paths[c.firstLoadedGoesFirst ? 0 : 1];
            const auto& lastPath = paths[c.firstLoadedGoesFirst ? 1 : 0];

            goesFirst.reset();
            ASSERT_FALSE (isLoaded (firstPath)) << "the copy stayed loaded: the test would prove nothing";
            hostErrors = 0;
            provokeHostError (hostDisplay);
            EXPECT_GE (hostErrors, 1) << "the host's handler never heard of its own error";

            goesLast.reset();
            ASSERT_FALSE (isLoaded (lastPath));
            hostErrors = 0;
            provokeHostError (hostDisplay);
            EXPECT_GE (hostErrors, 1) << "the host's handler never heard of its own error";
        }
        XSetErrorHandler (before);
        chainedTo = nullptr;
    }

    XCloseDisplay (hostDisplay);
    std::error_code ignored;
    fs::remove_all (folder, ignored);
}
