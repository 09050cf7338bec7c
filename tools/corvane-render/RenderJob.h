#pragma once

#include "CommandLine.h"
#include "PluginSession.h"
#include "RenderLoop.h"

#include "PresetIndex.h"

#include <string>
#include <vector>

struct RenderSummary
{
    std::string outputPath;
    double sampleRate = 0.0;
    SampleFormat format = SampleFormat::float32;
    RenderResult result;
    double totalSeconds = 0.0;    // from the start of the job to the output in place
    double totalCpuSeconds = 0.0; // the same span's CPU time
};

// One render from the command line's options to the finished output file. Everything that
// can be checked before rendering is checked first, in the order a user would fix it: the
// input, the output's path, the plug-in, its channels, state and parameters, its activation.
// Throws RenderError; the output is then left as it was, or not created.
class RenderJob
{
public:
    explicit RenderJob (RenderOptions options);

    RenderSummary run();
    // The plug-in's presets and the refused files, for --list-presets.
    PresetListing listPresets() const;

private:
    std::string pluginPath() const;
    uint64_t longestTail (std::optional<uint32_t> declaredTail, double sampleRate) const;

    RenderOptions options;
};
