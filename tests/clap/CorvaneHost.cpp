#include "CorvaneHost.h"

#include "ParameterIds.h"

#include <gtest/gtest.h>

namespace CorvaneHost
{
    const std::string& pluginPath()
    {
        static const std::string path = CORVANE_CLAP_FILE;
        return path;
    }

    namespace
    {
        // Holds the plug-in file from the first test that needs it until all tests have run. The
        // entry is deinitialised before main() returns, as a host does before it quits, and not
        // from an exit handler, when the plug-in's own statics may already be gone.
        class LoadedPlugin : public ::testing::Environment
        {
        public:
            const claphost::PluginLibrary& library()
            {
                if (loaded == nullptr)
                {
                    loaded = std::make_unique<claphost::PluginLibrary> (pluginPath());
                    EXPECT_TRUE (loaded->init()) << "clap_entry.init failed for " << pluginPath();
                }
                return *loaded;
            }

            void TearDown() override { loaded = nullptr; }

        private:
            std::unique_ptr<claphost::PluginLibrary> loaded;
        };

        // gtest owns and tears down registered environments.
        LoadedPlugin& loadedPlugin =
            *static_cast<LoadedPlugin*> (::testing::AddGlobalTestEnvironment (new LoadedPlugin()));
    } // namespace

    const claphost::PluginLibrary& library() { return loadedPlugin.library(); }

    std::unique_ptr<claphost::HostedPlugin> create()
    {
        auto plugin = claphost::HostedPlugin::create (library(), pluginId);
        EXPECT_NE (plugin, nullptr) << "no instance of " << pluginId << " from " << pluginPath();
        return plugin;
    }

    bool start (claphost::HostedPlugin& plugin, double sampleRate, uint32_t maxFrames)
    {
        return plugin.activate (sampleRate, 1, maxFrames) && plugin.startProcessing();
    }

    std::vector<std::vector<float>> constantSignal (uint32_t channelCount, size_t length, float level)
    {
        return std::vector<std::vector<float>> (channelCount, std::vector<float> (length, level));
    }

    void setParams (claphost::HostedPlugin& plugin, std::initializer_list<ParamChange> changes)
    {
        claphost::InputEventList in;
        for (const auto& change : changes)
            in.addParamValue (0, change.id, change.value);
        claphost::OutputEventList out;
        claphost::PluginParams (plugin).flush (in, out);
    }

    std::vector<double> paramValues (const claphost::HostedPlugin& plugin)
    {
        const claphost::PluginParams params (plugin);
        std::vector<double> values;
        for (const auto id : ParamId::all)
            values.push_back (params.value (id).value_or (-1.0));
        return values;
    }
} // namespace CorvaneHost
