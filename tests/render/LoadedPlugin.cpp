/*
 * Loads the plug-in library into this test program once, through a gtest global environment, so
 * that every test shares one load. The load happens on the first request, not at start-up, and the
 * environment's TearDown drops it after all tests. newInstance builds each hosted instance from
 * that shared library.
 */
#include "LoadedPlugin.h"

#include "RenderPaths.h"

#include <gtest/gtest.h>

namespace LoadedPlugin
{
    namespace
    {
        const char* const pluginId = "com.halvorn.corvane";

        class Environment : public ::testing::Environment
        {
        public:
            const claphost::PluginLibrary& library()
            {
                // Only the first call loads and checks init; later calls return the same library,
                // even when init failed, so only the first caller's test reports the failure.
                if (loaded == nullptr)
                {
                    loaded = std::make_unique<claphost::PluginLibrary> (RenderPaths::plugin);
                    EXPECT_TRUE (loaded->init()) << "clap_entry.init failed for " << RenderPaths::plugin;
                }
                return *loaded;
            }

            // gtest calls this once, after every test has run; releasing the pointer unloads the
            // library, and a later library() call would load it afresh.
            void TearDown() override { loaded = nullptr; }

        private:
            std::unique_ptr<claphost::PluginLibrary> loaded;
        };

        // gtest owns and tears down registered environments.
        Environment& environment = *static_cast<Environment*> (::testing::AddGlobalTestEnvironment (new Environment()));
    } // namespace

    const claphost::PluginLibrary& library() { return environment.library(); }

    std::unique_ptr<claphost::HostedPlugin> newInstance()
    {
        // The two false flags give the instance neither timers nor file descriptors, matching the
        // renderer's headless hosting.
        auto plugin = claphost::HostedPlugin::create (library(), pluginId, claphost::MainThreadSupport{false, false});
        EXPECT_NE (plugin, nullptr) << "no instance of " << pluginId << " from " << RenderPaths::plugin;
        return plugin;
    }
} // namespace LoadedPlugin
