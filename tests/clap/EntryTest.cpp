#include "CorvaneHost.h"
#include "HostValues.h"
#include "ParameterIds.h"

#include "HostedPlugin.h"
#include "PluginLibrary.h"
#include "PluginParams.h"
#include "ProcessBlock.h"
#include "StateStreams.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>

// These tests load and unload the plug-in file themselves, so they run in a program of their own
// where nothing else keeps the file loaded.
namespace
{
    using claphost::HostedPlugin;
    using claphost::PluginLibrary;

    // Processes one block of a constant 0.5 and returns the last left output sample.
    float outputOfHalfScaleInput (HostedPlugin& plugin)
    {
        constexpr uint32_t frames = 256;
        claphost::ProcessBlock block (2, frames);
        for (uint32_t channel = 0; channel < 2; ++channel)
            std::fill_n (block.input (channel), frames, 0.5f);

        EXPECT_EQ (plugin.process (block, frames), CLAP_PROCESS_CONTINUE);
        return block.output (0)[frames - 1];
    }

    // Whether the file is still mapped into the process; asking does not load it.
    bool isLoaded (const std::string& path)
    {
        const auto handle = dlopen (path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (handle != nullptr)
            dlclose (handle);
        return handle != nullptr;
    }
} // namespace

TEST (Entry, InitAndDeinitCanBeRepeatedAndEachRoundGivesWorkingInstances)
{
    PluginLibrary library (CorvaneHost::pluginPath());
    EXPECT_EQ (library.entryVersion().major, 1u);

    for (int round = 1; round <= 3; ++round)
    {
        SCOPED_TRACE ("init round " + std::to_string (round));
        ASSERT_TRUE (library.init());
        ASSERT_NE (library.pluginFactory(), nullptr);
        EXPECT_EQ (library.descriptors().size(), 1u);

        auto plugin = HostedPlugin::create (library, CorvaneHost::pluginId);
        ASSERT_NE (plugin, nullptr);
        ASSERT_TRUE (CorvaneHost::start (*plugin, 48000.0, 256));
        EXPECT_FLOAT_EQ (outputOfHalfScaleInput (*plugin), 0.5f) << "an idle instance passes its input unchanged";

        plugin = nullptr; // instances go before the entry is deinitialised
        library.deinit();
    }
}

TEST (Entry, FactoryOffersExactlyTheCorvaneDescriptor)
{
    PluginLibrary library (CorvaneHost::pluginPath());
    ASSERT_TRUE (library.init());
    const auto descriptors = library.descriptors();
    ASSERT_EQ (descriptors.size(), 1u);
    const auto& descriptor = descriptors.front();

    EXPECT_EQ (descriptor.clapVersion.major, 1u);
    EXPECT_EQ (descriptor.clapVersion.minor, 2u);
    EXPECT_EQ (descriptor.clapVersion.revision, 7u);
    EXPECT_EQ (descriptor.id, "com.halvorn.corvane");
    EXPECT_EQ (descriptor.name, "Corvane");
    EXPECT_EQ (descriptor.vendor, "Halvorn");
    EXPECT_EQ (descriptor.version, "1.0.0");
    EXPECT_EQ (descriptor.description, "Corvane");
    EXPECT_EQ (descriptor.features,
               (std::vector<std::string>{"audio-effect", "filter", "delay", "reverb", "stereo", "mono"}));

    // Left to us, but a host shows them as links, so none may be empty.
    EXPECT_FALSE (descriptor.url.empty());
    EXPECT_FALSE (descriptor.manualUrl.empty());
    EXPECT_FALSE (descriptor.supportUrl.empty());
}

TEST (Entry, AnyOtherIdGivesNoInstance)
{
    PluginLibrary library (CorvaneHost::pluginPath());
    ASSERT_TRUE (library.init());

    for (const std::string id : {"", "com.halvorn", "com.halvorn.corvane2", "com.halvorn.corvane ",
                                 "COM.HALVORN.CORVANE", "corvane", "Corvane"})
        EXPECT_EQ (HostedPlugin::create (library, id), nullptr) << "id \"" << id << "\" gave an instance";

    EXPECT_NE (HostedPlugin::create (library, CorvaneHost::pluginId), nullptr) << "the right id still works";
}

TEST (Entry, TwoInstancesSideBySideKeepSeparateSettings)
{
    PluginLibrary library (CorvaneHost::pluginPath());
    ASSERT_TRUE (library.init());
    auto quiet = HostedPlugin::create (library, CorvaneHost::pluginId);
    auto plain = HostedPlugin::create (library, CorvaneHost::pluginId);
    ASSERT_NE (quiet, nullptr);
    ASSERT_NE (plain, nullptr);

    CorvaneHost::setParams (*quiet, {{ParamId::output, HostValue::output (-12.0)}});

    EXPECT_NEAR (claphost::PluginParams (*quiet).value (ParamId::output).value_or (-1.0), HostValue::output (-12.0),
                 1e-6);
    EXPECT_NEAR (claphost::PluginParams (*plain).value (ParamId::output).value_or (-1.0), HostValue::output (0.0), 1e-6)
        << "setting one instance changed the other";
    EXPECT_NE (claphost::StateStreams (*quiet).save(), claphost::StateStreams (*plain).save());

    ASSERT_TRUE (CorvaneHost::start (*quiet, 48000.0, 256));
    ASSERT_TRUE (CorvaneHost::start (*plain, 48000.0, 256));
    EXPECT_NEAR (outputOfHalfScaleInput (*quiet), 0.5 * HostValue::gain (-12.0), 1e-4);
    EXPECT_NEAR (outputOfHalfScaleInput (*plain), 0.5, 1e-6);
}

TEST (Entry, LibraryCanBeUnloadedAndLoadedAgain)
{
    for (int load = 1; load <= 3; ++load)
    {
        SCOPED_TRACE ("load " + std::to_string (load));
        {
            PluginLibrary library (CorvaneHost::pluginPath());
            ASSERT_TRUE (library.init());
            ASSERT_EQ (library.descriptors().size(), 1u);
            EXPECT_EQ (library.descriptors().front().id, CorvaneHost::pluginId);

            auto plugin = HostedPlugin::create (library, CorvaneHost::pluginId);
            ASSERT_NE (plugin, nullptr);
            CorvaneHost::setParams (*plugin, {{ParamId::output, HostValue::output (-6.0)}});
            ASSERT_TRUE (CorvaneHost::start (*plugin, 48000.0, 256));
            EXPECT_NEAR (outputOfHalfScaleInput (*plugin), 0.5 * HostValue::gain (-6.0), 1e-4);
        }
        // A module that cannot leave the process would keep its statics across a host's rescan.
        EXPECT_FALSE (isLoaded (CorvaneHost::pluginPath())) << "the plug-in stayed loaded after dlclose";
    }
}

// Some hosts keep their plug-in libraries in static objects and call deinit from their
// destructors, after main has returned and the library's own statics are gone.
TEST (Entry, DeinitFromAStaticDestructorAtExitEndsCleanly)
{
    EXPECT_EXIT (
        {
            static PluginLibrary library (CorvaneHost::pluginPath());
            if (!library.init())
                std::_Exit (2);
            if (auto plugin = HostedPlugin::create (library, CorvaneHost::pluginId);
                plugin == nullptr || !CorvaneHost::start (*plugin, 48000.0, 256))
                std::_Exit (3);
            std::exit (0);
        },
        ::testing::ExitedWithCode (0), "");
}
