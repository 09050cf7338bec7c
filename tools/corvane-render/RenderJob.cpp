/*
 * Runs one render: opens the input and checks the output target, sets up the plug-in session,
 * fixes how long a tail to allow, then renders into a temporary file that takes the target's name
 * only at the end. The input's identity is checked against the target once before and once after
 * rendering, and any throw before keepAs leaves the temporary file removed.
 */
#include "RenderJob.h"

#include "AudioFileInput.h"
#include "DefaultPluginSearch.h"
#include "OutputTarget.h"
#include "PendingOutputFile.h"
#include "PluginSession.h"
#include "ProgressBar.h"
#include "RenderError.h"
#include "TailRule.h"
#include "WavFileWriter.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>

namespace
{
    // An endless tail is cut here unless --tail says otherwise: far beyond any reverb worth
    // waiting for, and a render that always ends.
    constexpr double endlessTailSeconds = 60.0;
    // CLAP's value for an endless tail; any declared tail at or above it counts as endless.
    constexpr uint32_t endlessTail = INT32_MAX;

    uint64_t framesIn (double seconds, double sampleRate)
    {
        // Rounds to the nearest frame: 1.5 s at 44100 Hz gives 66150.
        return static_cast<uint64_t> (std::llround (seconds * sampleRate));
    }
} // namespace

RenderJob::RenderJob (RenderOptions renderOptions) : options (std::move (renderOptions)) {}

RenderSummary RenderJob::run()
{
    const auto started = std::chrono::steady_clock::now();
    const auto cpuStarted = std::clock();

    AudioFileInput input (options.inputPath);
    const OutputTarget target (options.outputPath, options.force);
    target.check (input.identity());

    PluginSession session (pluginPath(), options.pluginId);
    session.useChannels (input.channelCount());
    if (!options.statePath.empty())
        session.loadState (options.statePath);
    if (!options.preset.empty())
        session.loadPreset (options.preset);
    session.apply (options.settings);
    session.activate (input.sampleRate(), RenderLoop::blockSize);

    const auto tailLimit = longestTail (session.declaredTail(), input.sampleRate());
    // The second argument is one second's worth of frames at the input's rate, 48000 at 48 kHz.
    TailRule tail (tailLimit, framesIn (1.0, input.sampleRate()));

    RenderSummary summary;
    summary.outputPath = options.outputPath;
    summary.sampleRate = input.sampleRate();
    summary.format = options.format;

    // Created only after every check and the activation, so a refusal up to here leaves no file at
    // all.
    PendingOutputFile pending (target.path());
    {
        WavFileWriter output (pending.path(), input.sampleRate(), input.channelCount(), options.format);
        ProgressBar progress (stderr);
        summary.result = RenderLoop (session.plugin(), input.channelCount(), options.tempo)
                             .run (input, output, tail, tailLimit, progress);
        output.finish();
    }

    // The input may have been given the output's name while we rendered; it stays untouched.
    target.check (input.identity());
    pending.keepAs (target.path(), target.mayReplace());

    summary.totalSeconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
    // std::clock counts the process's CPU time across all its threads, unlike the loop's
    // per-thread figure.
    summary.totalCpuSeconds = static_cast<double> (std::clock() - cpuStarted) / CLOCKS_PER_SEC;
    return summary;
}

// A fresh session just for listing; nothing is activated.
PresetListing RenderJob::listPresets() const { return PluginSession (pluginPath(), options.pluginId).presetListing(); }

std::string RenderJob::pluginPath() const
{
    if (!options.pluginPath.empty())
        return options.pluginPath;

    const auto search = DefaultPluginSearch::forThisProgram();
    if (const auto found = search.find())
        return *found;

    std::string places;
    for (const auto& candidate : search.candidates())
        places += (places.empty() ? "" : ", ") + candidate;
    throw RenderError ("no Corvane.clap found (looked for " + places + "); give one with --plugin");
}

// --tail overrides any declaration; no declaration gives 0; an endless one gives
// endlessTailSeconds, 2,880,000 frames at 48 kHz; otherwise the declared frame count is used as
// is.
uint64_t RenderJob::longestTail (std::optional<uint32_t> declaredTail, double sampleRate) const
{
    if (options.tailSeconds)
        return framesIn (*options.tailSeconds, sampleRate);
    if (!declaredTail)
        return 0;
    if (*declaredTail >= endlessTail)
        return framesIn (endlessTailSeconds, sampleRate);
    return *declaredTail;
}
