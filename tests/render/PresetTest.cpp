// Presets on the command line: listed as the plug-in declares them, and a render through a preset,
// chosen by name or file, is the plug-in's own output with that preset loaded.

#include "AudioFiles.h"
#include "DirectRender.h"
#include "HostilePresetFolder.h"
#include "OutputChecks.h"
#include "RenderPaths.h"
#include "RunRenderer.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

namespace
{
    constexpr size_t blockSize = 512;
    constexpr double sampleRate = 48000.0;
    constexpr size_t inputFrames = 24000;

    // std::getline drops each newline, and a final newline yields no trailing empty line.
    std::vector<std::string> linesOf (const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream stream (text);
        for (std::string line; std::getline (stream, line);)
            lines.push_back (line);
        return lines;
    }

    // The renderer's output for the options, and the plug-in's own for the same input: both
    // with no tail, so that the comparison covers the input's length.
    void expectRenderEquals (const std::vector<std::string>& options, const DirectRender& direct,
                             const std::map<std::string, std::string>& environment = {})
    {
        const ScratchFolder folder;
        const auto input = testSignal (2, inputFrames, sampleRate);
        writeAudioFile (folder / "input.wav", FileFormat::wav, 32, {sampleRate, input});
        auto arguments = options;
        // "--tail 0" is placed after the caller's options, so the output should be exactly the
        // input's length.
        arguments.insert (arguments.end(), {"--tail", "0"});
        const auto result = runRenderer (arguments, folder / "input.wav", folder / "output.wav", environment);
        ASSERT_EQ (result.exitStatus, 0) << result.err;

        // The direct render gets the same input padded to whole blocks; only its first inputFrames
        // frames are compared.
        const auto expected = direct.render (paddedToBlocks (input, inputFrames, blockSize));
        ASSERT_FALSE (expected.empty());
        const auto output = readAudioFile (folder / "output.wav");
        ASSERT_EQ (output.frames(), inputFrames);
        EXPECT_EQ (firstDifference (output.channels, expected, inputFrames), "");
    }
} // namespace

TEST (Presets, ListedOnePerLineFactoryThenTheUsersOwnByFile)
{
    // The scratch folder is passed to the renderer as XDG_DATA_HOME, so corvane/presets inside it
    // is where the renderer looks for the user's own presets.
    const ScratchFolder dataHome;
    std::filesystem::create_directories (dataHome / "corvane/presets");
    writeTextFile (dataHome / "corvane/presets/Mine.corvanepreset",
                   R"(<CorvanePreset name="Mine" tags="delay"><CorvaneState>)"
                   R"(<PARAM id="delay" value="0.5"/></CorvaneState></CorvanePreset>)");

    const auto result = ChildProcess::run ({RenderPaths::renderer, "--plugin", RenderPaths::plugin, "--list-presets"},
                                           {{"XDG_DATA_HOME", dataHome.path()}});
    ASSERT_EQ (result.exitStatus, 0) << result.err;
    EXPECT_EQ (result.err, "");
    const auto lines = linesOf (result.out);
    // The listing needs at least 13 lines: every line except the last must end in "factory", and
    // the last must be the user's preset.
    ASSERT_GE (lines.size(), 13u);
    EXPECT_EQ (lines.front().substr (0, 4), "Init");
    for (size_t line = 0; line + 1 < lines.size(); ++line)
        EXPECT_EQ (lines[line].substr (lines[line].size() - 7), "factory") << lines[line];
    EXPECT_EQ (lines.back().substr (0, 4), "Mine");
    const auto file = dataHome / "corvane/presets/Mine.corvanepreset";
    // The line has to be longer than the path, both so that a name can come before it and so that
    // the substr below starts inside the line.
    ASSERT_GT (lines.back().size(), file.size());
    EXPECT_EQ (lines.back().substr (lines.back().size() - file.size()), file) << "the user's preset by its file";
}

// Every readable preset of a hostile folder is listed once, then one line for each entry that
// holds none, with why.
TEST (Presets, AHostileFolderListsEveryReadablePresetThenWhatWasRefused)
{
    const ScratchFolder dataHome;
    const HostilePresetFolder folder (dataHome / "corvane/presets", dataHome / "elsewhere");

    const auto result = ChildProcess::run ({RenderPaths::renderer, "--plugin", RenderPaths::plugin, "--list-presets"},
                                           {{"XDG_DATA_HOME", dataHome.path()}});
    ASSERT_EQ (result.exitStatus, 0) << result.err;
    EXPECT_EQ (result.err, "");

    // Refusal lines start with this mark and must all follow the listed presets; rfind with
    // position 0 is a starts-with test.
    const std::string refusedMark = "not listed: ";
    // A multiset, so a readable preset listed twice makes the comparison below fail; refusals go
    // into a plain set, where a repeated refusal collapses into one entry.
    std::multiset<std::string> listed;
    std::set<std::string> refused;
    bool refusalsBegun = false;
    for (const auto& line : linesOf (result.out))
    {
        if (line.rfind (refusedMark, 0) == 0)
        {
            refusalsBegun = true;
            const auto rest = line.substr (refusedMark.size());
            const auto match =
                std::find_if (folder.refusedPaths().begin(), folder.refusedPaths().end(),
                              [&rest] (const std::string& path) { return rest.rfind (path + ": ", 0) == 0; });
            EXPECT_NE (match, folder.refusedPaths().end()) << "an unexpected refusal: " << line;
            if (match != folder.refusedPaths().end())
                refused.insert (*match);
            continue;
        }
        EXPECT_FALSE (refusalsBegun) << "a preset after the refusals: " << line;
        // Factory presets are skipped; only the folder's own entries are counted.
        if (line.find ("factory") != std::string::npos)
            continue;
        for (const auto& name : folder.readableNames())
            if (line.rfind (name + " ", 0) == 0)
                listed.insert (name);
    }
    EXPECT_EQ (listed, std::multiset<std::string> (folder.readableNames().begin(), folder.readableNames().end()))
        << result.out;
    EXPECT_EQ (refused, std::set<std::string> (folder.refusedPaths().begin(), folder.refusedPaths().end()))
        << result.out;
}

TEST (Presets, AFactoryPresetByNameInAnyCaseIsThePluginsOutputWithIt)
{
    DirectRender direct;
    direct.tempo = 110.0;
    direct.factoryPreset = "dub-throw";
    // The preset is named "dub THROW" on the command line, but the direct render loads the factory
    // preset "dub-throw", so the comparison only passes if the name is matched that way.
    expectRenderEquals ({"--tempo", "110", "--preset", "dub THROW"}, direct);
}

// The --set values go over the preset.
TEST (Presets, APresetFileThenSettings)
{
    const ScratchFolder folder;
    // The preset stores delay 0.5 and reverb 0.2, which the direct render gives as 50% and 20%.
    writeTextFile (folder / "half.corvanepreset",
                   R"(<CorvanePreset name="Half"><CorvaneState><PARAM id="delay" value="0.5"/>)"
                   R"(<PARAM id="reverb" value="0.2"/></CorvaneState></CorvanePreset>)");
    DirectRender direct;
    direct.settings = {{"Delay", "50%"}, {"Reverb", "20%"}, {"Output", "-6 dB"}};
    // The direct render's Output of -6 dB comes from --set alone, so matching outputs show that
    // the setting applies on top of the preset.
    expectRenderEquals ({"--preset", folder / "half.corvanepreset", "--set", "output=-6 dB"}, direct);
}
