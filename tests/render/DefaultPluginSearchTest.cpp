// Where the renderer looks for Corvane.clap without --plugin: the list for a given program
// path and environment, then the search at work in the real program.

#include "DefaultPluginSearch.h"

#include "AudioFiles.h"
#include "ChildProcess.h"
#include "RenderPaths.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

// The prefix is the program path two levels up, /opt/corvane, followed by lib/clap. Each CLAP_PATH
// entry comes next in order, and the empty entry between the two colons adds nothing. Then the
// home folder's .clap, then /usr/lib/clap.
TEST (DefaultPluginSearch, InstallPrefixThenClapPathThenHomeThenSystem)
{
    const DefaultPluginSearch search ("/opt/corvane/bin/corvane-render", "/a/clap::/b/clap", "/home/ana");
    const std::vector<std::string> expected{"/opt/corvane/lib/clap/Corvane.clap", "/a/clap/Corvane.clap",
                                            "/b/clap/Corvane.clap", "/home/ana/.clap/Corvane.clap",
                                            "/usr/lib/clap/Corvane.clap"};
    EXPECT_EQ (search.candidates(), expected);
}

TEST (DefaultPluginSearch, UnsetVariablesAddNoPlaces)
{
    // With both variables absent only two places remain: the prefix /usr/local and the system
    // folder.
    const DefaultPluginSearch search ("/usr/local/bin/corvane-render", nullptr, nullptr);
    const std::vector<std::string> expected{"/usr/local/lib/clap/Corvane.clap", "/usr/lib/clap/Corvane.clap"};
    EXPECT_EQ (search.candidates(), expected);
}

namespace
{
    // Renders a 0.1 s stereo WAV (4800 frames at 48000 Hz, 32-bit float) without --plugin, so the
    // search alone decides which plug-in loads. The environment map changes only the variables it
    // names.
    ChildProcess::Result renderWithoutPluginOption (const ScratchFolder& folder,
                                                    const std::map<std::string, std::string>& environment)
    {
        writeAudioFile (folder / "input.wav", FileFormat::wav, 32, {48000.0, testSignal (2, 4800, 48000.0)});
        return ChildProcess::run ({RenderPaths::renderer, folder / "input.wav", folder / "output.wav"}, environment);
    }

    // The places before HOME's, as this build's program sees them: a plug-in there would be
    // found first and make these tests say nothing.
    bool pluginOutsideHome()
    {
        // Null CLAP_PATH and HOME leave only the install prefix derived from the real renderer's
        // path, and the system folder.
        const DefaultPluginSearch search (RenderPaths::renderer, nullptr, nullptr);
        return search.find().has_value();
    }
} // namespace

TEST (DefaultPluginSearch, FindsThePluginInTheHomeFolder)
{
    if (pluginOutsideHome())
        GTEST_SKIP() << "a Corvane.clap is installed outside the home folder";

    const ScratchFolder folder;
    std::filesystem::create_directory (folder / ".clap");
    // A symlink to the built plug-in, so the renderer finds it under the home folder that the
    // environment below points at.
    std::filesystem::create_symlink (RenderPaths::plugin, folder / ".clap/Corvane.clap");
    // An empty CLAP_PATH unsets the variable in the child, so the caller's own CLAP_PATH cannot
    // supply the plug-in.
    const auto result = renderWithoutPluginOption (folder, {{"HOME", folder.path()}, {"CLAP_PATH", ""}});

    EXPECT_EQ (result.exitStatus, 0) << result.err;
    EXPECT_TRUE (std::filesystem::exists (folder / "output.wav"));
}

TEST (DefaultPluginSearch, FindsThePluginOnClapPath)
{
    if (pluginOutsideHome())
        GTEST_SKIP() << "a Corvane.clap is installed outside the home folder";

    const ScratchFolder folder;
    std::filesystem::create_directory (folder / "plugins");
    std::filesystem::create_symlink (RenderPaths::plugin, folder / "plugins/Corvane.clap");
    // HOME points at a folder without a .clap, so only the CLAP_PATH entry can supply the plug-in.
    const auto result =
        renderWithoutPluginOption (folder, {{"HOME", folder.path()}, {"CLAP_PATH", folder / "plugins"}});

    EXPECT_EQ (result.exitStatus, 0) << result.err;
    EXPECT_TRUE (std::filesystem::exists (folder / "output.wav"));
}

TEST (DefaultPluginSearch, NoPluginAnywhereSaysWhereItLooked)
{
    if (pluginOutsideHome())
        GTEST_SKIP() << "a Corvane.clap is installed outside the home folder";

    const ScratchFolder folder;
    const auto result = renderWithoutPluginOption (folder, {{"HOME", folder.path()}, {"CLAP_PATH", ""}});
    // The install prefix is derived the same way the search derives it: the renderer's path two
    // levels up.
    const auto prefix = std::filesystem::path (RenderPaths::renderer).parent_path().parent_path().string();

    EXPECT_EQ (result.exitStatus, 1);
    // With CLAP_PATH unset the message lists exactly three places, in search order: prefix, home,
    // system.
    EXPECT_EQ (result.err, "corvane-render: no Corvane.clap found (looked for " + prefix + "/lib/clap/Corvane.clap, " +
                               folder.path() +
                               "/.clap/Corvane.clap, /usr/lib/clap/Corvane.clap); give one with "
                               "--plugin\n");
    EXPECT_FALSE (std::filesystem::exists (folder / "output.wav"));
}
