// Presets as a host's browser sees them: crawled through the preset discovery factory without an
// instance, then loaded into one through preset-load.

#include "CorvaneHost.h"
#include "HostilePresetFolder.h"
#include "HostValues.h"
#include "ParameterIds.h"

#include "PresetIndex.h"
#include "ProcessBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace
{
    using claphost::IndexedPreset;
    using claphost::ProviderIndex;
    namespace fs = std::filesystem;

    // Location kinds the crawl and the load reports are compared with: inside the plug-in, or a
    // file path.
    constexpr uint32_t inPlugin = CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN;
    constexpr uint32_t inFile = CLAP_PRESET_DISCOVERY_LOCATION_FILE;

    // XDG_DATA_HOME pointed at a folder of the test's own, for as long as the object lives.
    class ScratchDataHome
    {
    public:
        // mkdtemp replaces the trailing XXXXXX of the writable array with a unique name and
        // creates that folder; setenv's last argument 1 overwrites any value already set.
        ScratchDataHome()
        {
            char pattern[] = "/tmp/corvane-discovery-XXXXXX";
            root = mkdtemp (pattern);
            setenv ("XDG_DATA_HOME", root.c_str(), 1);
        }

        // Clears the variable and deletes the folder with everything in it; the error_code
        // overload keeps a failed removal from throwing out of a destructor.
        ~ScratchDataHome()
        {
            unsetenv ("XDG_DATA_HOME");
            std::error_code ignored;
            fs::remove_all (root, ignored);
        }

        // The user's preset folder under the scratch data home; the tests expect the provider to
        // declare exactly this path.
        fs::path presetFolder() const { return root / "corvane" / "presets"; }
        // A folder beside the preset folder, outside it, for HostilePresetFolder to use.
        fs::path outsideFolder() const { return root / "elsewhere"; }

        // Writes text to a file under the preset folder, creating folders on the way.
        fs::path write (const fs::path& relative, const std::string& text) const
        {
            const auto path = presetFolder() / relative;
            fs::create_directories (path.parent_path());
            // The temporary stream is closed at the end of this statement, so the file is complete
            // before its path is returned.
            std::ofstream (path, std::ios::binary) << text;
            return path;
        }

    private:
        fs::path root;
    };

    // Builds a preset whose only parameter is delay, with the value text as given; attributes go
    // straight after presetVersion="1" and so must begin with a space, as in ( name="Half").
    std::string presetText (const std::string& attributes, const std::string& delay)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CorvanePreset presetVersion=\"1\"" + attributes +
               "><CorvaneState stateVersion=\"1\"><PARAM id=\"delay\" value=\"" + delay +
               "\"/></CorvaneState></CorvanePreset>\n";
    }

    // Uses EXPECT, not ASSERT, because gtest's ASSERT cannot be used in a function that returns a
    // value; with no provider it returns an empty ProviderIndex, so the caller's own checks fail
    // instead.
    ProviderIndex crawlTheOnlyProvider()
    {
        const auto providers = claphost::PresetIndex::crawl (CorvaneHost::library());
        EXPECT_TRUE (providers.has_value()) << "no preset discovery factory";
        EXPECT_EQ (providers.value_or (std::vector<ProviderIndex>{}).size(), 1u);
        return providers.has_value() && !providers->empty() ? providers->front() : ProviderIndex{};
    }

    // Puts each message on its own indented line for a failure message.
    std::string joined (const std::vector<std::string>& lines)
    {
        std::string text;
        for (const auto& line : lines)
            text += "\n  " + line;
        return text;
    }

    // Returns the first preset with exactly that name, or null; the pointer points into index and
    // is valid only while index lives unchanged.
    const IndexedPreset* presetNamed (const ProviderIndex& index, const std::string& name)
    {
        const auto found = std::find_if (index.presets.begin(), index.presets.end(),
                                         [&name] (const IndexedPreset& preset) { return preset.name == name; });
        return found != index.presets.end() ? &*found : nullptr;
    }

    // Asks the plug-in for its preset-load extension; the result is null when it is not offered.
    const clap_plugin_preset_load_t* presetLoadOf (const claphost::HostedPlugin& plugin)
    {
        const auto* clapPlugin = plugin.clapPlugin();
        return static_cast<const clap_plugin_preset_load_t*> (
            clapPlugin->get_extension (clapPlugin, CLAP_EXT_PRESET_LOAD));
    }

    // False when the extension is missing, otherwise whatever from_location returns.
    bool load (claphost::HostedPlugin& plugin, uint32_t kind, const char* location, const char* key)
    {
        const auto* presetLoad = presetLoadOf (plugin);
        return presetLoad != nullptr && presetLoad->from_location (plugin.clapPlugin(), kind, location, key);
    }
} // namespace

TEST (PresetDiscovery, TheFactoryBankIsIndexedInsideThePluginWithNamesKeysAndMetadata)
{
    const ScratchDataHome dataHome; // no user presets yet: no folder until the provider makes it
    const auto index = crawlTheOnlyProvider();
    EXPECT_TRUE (index.errors.empty()) << joined (index.errors);
    EXPECT_TRUE (index.descriptorMatches) << "the provider's descriptor differs from the factory's";
    EXPECT_FALSE (index.id.empty());
    EXPECT_FALSE (index.name.empty());

    // Exactly one file type, its extension given without a dot.
    ASSERT_EQ (index.fileTypes.size(), 1u);
    EXPECT_EQ (index.fileTypes[0].extension, "corvanepreset");
    // Hosts may keep the locations and never ask again: the user's folder is made and declared
    // before the first preset is saved into it.
    ASSERT_EQ (index.locations.size(), 2u) << "the factory and the user's folder";
    // Order matters: the factory is the first location and the user's folder the second.
    EXPECT_EQ (index.locations[1].kind, inFile);
    EXPECT_EQ (fs::path (index.locations[1].path), dataHome.presetFolder());
    EXPECT_TRUE (fs::is_directory (dataHome.presetFolder())) << "the user's folder was not made";
    EXPECT_EQ (index.locations[0].kind, inPlugin);
    EXPECT_FALSE (index.locations[0].hasPath);
    EXPECT_EQ (index.locations[0].flags, static_cast<uint32_t> (CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT));

    // The scratch data home holds no user presets, so every preset listed here must be the
    // plug-in's own.
    ASSERT_GE (index.presets.size(), 12u);
    std::set<std::string> keys;
    for (const auto& preset : index.presets)
    {
        SCOPED_TRACE (preset.loadKey);
        EXPECT_EQ (preset.locationKind, inPlugin);
        EXPECT_TRUE (preset.hasName && !preset.name.empty());
        // insert's second is false for a key already seen, so a duplicate load key fails here.
        EXPECT_TRUE (keys.insert (preset.loadKey).second);
        EXPECT_FALSE (preset.description.empty());
        EXPECT_FALSE (preset.features.empty());
        EXPECT_EQ (preset.pluginIds,
                   (std::vector<std::pair<std::string, std::string>>{{"clap", CorvaneHost::pluginId}}));
    }
    EXPECT_EQ (keys.count ("init"), 1u);

    // The draft id a host of last year asks for gives the same.
    const auto draft = claphost::PresetIndex::crawl (CorvaneHost::library(), CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT);
    // Crawled again under the compatibility factory id, the provider must list the same number of
    // presets.
    ASSERT_TRUE (draft.has_value());
    ASSERT_EQ (draft->size(), 1u);
    EXPECT_EQ (draft->front().presets.size(), index.presets.size());
}

TEST (PresetDiscovery, TheUsersFolderIsCrawledWithItsPresetsAndItsBrokenFilesReported)
{
    const ScratchDataHome dataHome;
    // A preset with every metadata attribute, at the top of the folder.
    dataHome.write (
        "Night Drive.corvanepreset",
        presetText (R"( name="Night Drive" description="Dark and long." tags="delay, dark" creator="Me")", "0.5"));
    // In a subfolder and without a name attribute, so it must be found by its file name
    // "Nameless".
    dataHome.write ("live/Nameless.corvanepreset", presetText ("", "0.25"));
    // A DOCTYPE that declares an entity, with the delay value given only through that entity.
    dataHome.write ("Broken.corvanepreset",
                    "<!DOCTYPE CorvanePreset [<!ENTITY big \"0.5\">]>" + presetText ("", "&big;"));
    // Not of the declared extension: it must cause no error, since the loop below allows only
    // errors naming the broken file.
    dataHome.write ("notes.txt", "not a preset, and not of the declared type");

    const auto index = crawlTheOnlyProvider();
    ASSERT_EQ (index.locations.size(), 2u);
    const auto& user = index.locations[1];
    EXPECT_EQ (user.kind, inFile);
    EXPECT_EQ (user.flags, static_cast<uint32_t> (CLAP_PRESET_DISCOVERY_IS_USER_CONTENT));
    EXPECT_TRUE (user.hasPath);
    EXPECT_EQ (fs::path (user.path), dataHome.presetFolder());

    const auto* night = presetNamed (index, "Night Drive");
    ASSERT_NE (night, nullptr);
    EXPECT_EQ (night->locationKind, inFile);
    EXPECT_EQ (fs::path (night->location), dataHome.presetFolder() / "Night Drive.corvanepreset");
    EXPECT_FALSE (night->hasLoadKey) << "a file holds one preset: no key";
    EXPECT_EQ (night->description, "Dark and long.");
    EXPECT_EQ (night->creators, std::vector<std::string>{"Me"});
    // The tags text "delay, dark" is split at the comma into two features, with the space dropped.
    EXPECT_EQ (night->features, (std::vector<std::string>{"delay", "dark"}));
    EXPECT_NE (presetNamed (index, "Nameless"), nullptr) << "a preset without a name is named after its file";

    // The broken file is reported (on_error, and get_metadata failing), and nothing else is.
    EXPECT_FALSE (index.errors.empty());
    // Every error must name the broken file, so an error about any other file fails here.
    for (const auto& error : index.errors)
        EXPECT_NE (error.find ("Broken.corvanepreset"), std::string::npos) << error;
    EXPECT_EQ (presetNamed (index, "Broken"), nullptr);
}

// Links to /, to the folder and to each other, devices, a FIFO, a sparse 3 GiB file: the crawl
// finishes, lists every readable preset once, and names each entry it passed over.
TEST (PresetDiscovery, AHostileFolderGivesEveryReadablePresetOnceAndReportsTheRest)
{
    const ScratchDataHome dataHome;
    // Fills the preset folder with hostile entries, some pointing into the outside folder, and
    // knows which names should be listed and which paths refused.
    const HostilePresetFolder folder (dataHome.presetFolder(), dataHome.outsideFolder());

    const auto index = crawlTheOnlyProvider();
    // A multiset, so a preset listed twice, for instance through a link, shows as an extra copy
    // and fails the comparison.
    std::multiset<std::string> listed;
    // Only file presets, because the factory's are listed as well.
    for (const auto& preset : index.presets)
        if (preset.locationKind == inFile)
            listed.insert (preset.name);
    EXPECT_EQ (listed, std::multiset<std::string> (folder.readableNames().begin(), folder.readableNames().end()));

    // Refused paths are compared as a set, and each must come with a reason.
    std::set<std::string> refused;
    for (const auto& file : index.refusedFiles)
    {
        EXPECT_FALSE (file.reason.empty()) << file.path;
        refused.insert (file.path);
    }
    EXPECT_EQ (refused, std::set<std::string> (folder.refusedPaths().begin(), folder.refusedPaths().end()));
}

TEST (PresetDiscovery, EveryFactoryPresetLoadsAndIsReportedLoaded)
{
    const ScratchDataHome dataHome; // whatever the user running the tests has saved stays out
    const auto index = crawlTheOnlyProvider();
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    // The settings of an instance that has loaded nothing, compared with Init below.
    const auto fresh = CorvaneHost::paramValues (*plugin);

    // Presets with equal settings collapse into one entry here, which the size check after the
    // loop catches.
    std::set<std::vector<double>> distinctValues;
    for (const auto& preset : index.presets)
    {
        SCOPED_TRACE (preset.loadKey);
        // A factory preset is named only by its key, with no location.
        ASSERT_TRUE (load (*plugin, inPlugin, nullptr, preset.loadKey.c_str()));
        // The host records every load report; back() is the one for this load.
        const auto& report = plugin->host().calls().presetLoads.back();
        EXPECT_TRUE (report.loaded);
        EXPECT_EQ (report.locationKind, inPlugin);
        EXPECT_TRUE (report.location.empty());
        EXPECT_TRUE (report.hasLoadKey);
        EXPECT_EQ (report.loadKey, preset.loadKey);
        distinctValues.insert (CorvaneHost::paramValues (*plugin));
        if (preset.loadKey == "init")
        {
            EXPECT_EQ (CorvaneHost::paramValues (*plugin), fresh) << "Init is where a new instance starts";
        }
    }
    EXPECT_EQ (distinctValues.size(), index.presets.size()) << "two presets with the same settings";
    EXPECT_EQ (plugin->host().calls().presetLoads.size(), index.presets.size());
}

TEST (PresetDiscovery, AUserPresetLoadsFromItsFile)
{
    const ScratchDataHome dataHome;
    const auto path = dataHome.write ("Half.corvanepreset", presetText (R"( name="Half")", "0.5")).string();
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);

    ASSERT_TRUE (load (*plugin, inFile, path.c_str(), nullptr));
    // Index 2 of the parameter values is delay, the only parameter the file sets.
    EXPECT_NEAR (CorvaneHost::paramValues (*plugin)[2], 0.5, 1e-6) << "delay";
    const auto& report = plugin->host().calls().presetLoads.back();
    EXPECT_TRUE (report.loaded);
    EXPECT_EQ (report.locationKind, inFile);
    // The host is told the path exactly as it was passed in, and no key.
    EXPECT_EQ (report.location, path);
    EXPECT_FALSE (report.hasLoadKey);
}

// A load the plug-in cannot do fails, is told to the host through on_error, and leaves every
// setting as it was.
TEST (PresetDiscovery, LoadsThatCannotBeDoneAreRefusedAndReported)
{
    const ScratchDataHome dataHome;
    // A preset that declares a DOCTYPE and takes its value through an entity.
    const auto broken =
        dataHome.write ("Broken.corvanepreset", "<!DOCTYPE x [<!ENTITY e \"1\">]>" + presetText ("", "&e;")).string();
    // A state element with no CorvanePreset around it.
    const auto bareState =
        dataHome.write ("Bare.corvanepreset", R"(<CorvaneState><PARAM id="delay" value="1"/></CorvaneState>)").string();
    // This path is never written.
    const auto missing = (dataHome.presetFolder() / "Missing.corvanepreset").string();
    const auto folder = dataHome.presetFolder().string();

    struct Case
    {
        const char* what;
        uint32_t kind;
        const char* location;
        const char* key;
    };
    // Each case fails for one reason: an unknown or missing key, an unsuitable file, a folder, no
    // path or a relative path, or an unknown location kind.
    const Case cases[] = {
        {"an unknown factory key", inPlugin, nullptr, "no-such-preset"},
        {"no key for a factory preset", inPlugin, nullptr, nullptr},
        {"a file with a DOCTYPE", inFile, broken.c_str(), nullptr},
        {"a bare state, no preset", inFile, bareState.c_str(), nullptr},
        {"a missing file", inFile, missing.c_str(), nullptr},
        {"a folder", inFile, folder.c_str(), nullptr},
        {"no path", inFile, nullptr, nullptr},
        {"a relative path", inFile, "Broken.corvanepreset", nullptr},
        {"an unknown location kind", 7, nullptr, "init"},
    };

    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    // Settings away from the defaults, so a failed load that reset or changed anything shows in
    // the comparison below.
    CorvaneHost::setParams (*plugin, {{ParamId::delay, 0.75}, {ParamId::output, HostValue::output (-6.0)}});
    const auto before = CorvaneHost::paramValues (*plugin);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_FALSE (load (*plugin, c.kind, c.location, c.key));
        // Asserted before back() is read, which would be undefined on an empty list.
        ASSERT_FALSE (plugin->host().calls().presetLoads.empty());
        const auto& report = plugin->host().calls().presetLoads.back();
        EXPECT_FALSE (report.loaded) << "reported loaded";
        EXPECT_FALSE (report.message.empty());
        EXPECT_EQ (CorvaneHost::paramValues (*plugin), before);
    }
    // Nine cases, nine reports: no load may report twice or not at all.
    EXPECT_EQ (plugin->host().calls().presetLoads.size(), std::size (cases)) << "one report per load";
    // Failed loads changed nothing, so the host must never have been asked to rescan.
    EXPECT_TRUE (plugin->host().calls().paramRescans.empty()) << "a rescan though nothing changed";
}

// A preset loaded while the host plays reaches the host as one rescan, not as value events a
// host writing automation would record.
TEST (PresetDiscovery, ALoadWhilePlayingIsOneRescanAndNoValueEvents)
{
    constexpr uint32_t blockSize = 256;
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    // Activated at 48 kHz, promising at most 256 frames per call.
    ASSERT_TRUE (CorvaneHost::start (*plugin, 48000.0, blockSize));
    claphost::ProcessBlock block (2, blockSize);
    // One block before the load, so the load reaches an instance that is already processing.
    ASSERT_EQ (plugin->process (block, blockSize), CLAP_PROCESS_CONTINUE);

    ASSERT_TRUE (load (*plugin, inPlugin, nullptr, "dub-throw"));
    const auto& calls = plugin->host().calls();
    // Exactly one rescan, and it must carry the values flag so the host rereads every value.
    ASSERT_EQ (calls.paramRescans.size(), 1u);
    EXPECT_NE (calls.paramRescans[0] & CLAP_PARAM_RESCAN_VALUES, 0u);

    for (int round = 0; round < 3; ++round)
    {
        // Cleared before each block, so only that block's output events are checked.
        block.outputEvents().clear();
        ASSERT_EQ (plugin->process (block, blockSize), CLAP_PROCESS_CONTINUE);
        EXPECT_TRUE (block.outputEvents().events().empty()) << "output events after a load, block " << round;
    }
    // The plug-in must not ask the host for a parameter flush to deliver the new values either.
    EXPECT_EQ (calls.paramFlushRequests, 0);
}
