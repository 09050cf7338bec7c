// reference-renders FOLDER [PLUGIN.clap]: renders every scenario (RenderScenarios) through this
// build's Corvane.clap, or the one given, and writes, for each, <name>.input and <name>.output
// (SampleFile) into FOLDER. A build for another processor holds its own renders of the same inputs
// against them (architecture_render_tests); two builds for one processor compare as files.
#include "RenderScenarios.h"
#include "SampleFile.h"
#include "ScenarioRenderer.h"

#include "PluginLibrary.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

int main (int argc, char** argv)
{
    if (argc != 2 && argc != 3)
    {
        std::fprintf (stderr, "usage: %s FOLDER [PLUGIN.clap]\n", argv[0]);
        return 2;
    }
    const std::string pluginFile = argc == 3 ? argv[2] : CORVANE_CLAP_FILE;
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories (folder, error);
    if (error)
    {
        std::fprintf (stderr, "reference-renders: cannot make %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }

    claphost::PluginLibrary library (pluginFile);
    if (!library.init())
    {
        std::fprintf (stderr, "reference-renders: clap_entry.init failed for %s\n", pluginFile.c_str());
        return 1;
    }
    const ScenarioRenderer renderer (library, CORVANE_PLUGIN_ID);
    int status = 0;
    for (const auto& scenario : RenderScenarios::all())
    {
        const auto input = ScenarioRenderer::signalOf (scenario);
        const auto output = renderer.render (scenario, input);
        const auto stem = (folder / scenario.fileName).string();
        if (!output || !SampleFile::write (stem + ".input", input) || !SampleFile::write (stem + ".output", *output))
        {
            std::fprintf (stderr, "reference-renders: %s: no render written\n", scenario.fileName.c_str());
            status = 1;
        }
    }
    library.deinit();
    return status;
}
