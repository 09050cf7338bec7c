// corvane-render: renders an audio file offline through Corvane, or any CLAP audio effect,
// by way of our CLAP host library. `corvane-render --help` tells how.

#include "CommandLine.h"
#include "RenderError.h"
#include "RenderJob.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace
{
    std::string decibels (float linear)
    {
        if (!(linear > 0.0f))
            return "-inf";
        char text[32];
        std::snprintf (text, sizeof (text), "%+.2f", 20.0 * std::log10 (static_cast<double> (linear)));
        return text;
    }

    void printSummary (const RenderSummary& summary)
    {
        const auto& result = summary.result;
        std::printf ("%s: %llu frames, %.3f s, peak %s dBFS\n", summary.outputPath.c_str(),
                     static_cast<unsigned long long> (result.frames),
                     static_cast<double> (result.frames) / summary.sampleRate, decibels (result.peak).c_str());
    }

    // The plug-in's cost beside everything around it: reading, writing, converting, copying.
    // In CPU time too, which a busy machine's other programs do not stretch.
    void printTimings (const RenderSummary& summary)
    {
        const auto& result = summary.result;
        const auto audioSeconds = static_cast<double> (result.frames) / summary.sampleRate;
        const auto share = [] (double part, double whole) { return 100.0 * part / whole; };
        std::printf ("timings: %.3f s in all (%.0fx real time), plug-in %.3f s (%.0fx real time), outside it %.1f%% "
                     "(reading %.3f s, writing %.3f s); CPU %.3f s, plug-in %.3f s, outside it %.1f%%\n",
                     summary.totalSeconds, audioSeconds / summary.totalSeconds, result.pluginSeconds,
                     audioSeconds / result.pluginSeconds,
                     share (summary.totalSeconds - result.pluginSeconds, summary.totalSeconds), result.readingSeconds,
                     result.writingSeconds, summary.totalCpuSeconds, result.pluginCpuSeconds,
                     share (summary.totalCpuSeconds - result.pluginCpuSeconds, summary.totalCpuSeconds));
    }

    void warnOfClipping (const RenderSummary& summary)
    {
        if (summary.format == SampleFormat::int24 && summary.result.peak > 1.0f)
            std::fprintf (stderr,
                          "corvane-render: warning: the output peaks at %s dBFS and is clipped in 24 bits "
                          "(--bits 32 keeps it whole)\n",
                          decibels (summary.result.peak).c_str());
    }

    // One line each: the name, its tags, and where it is (a file, or inside the plug-in); then a
    // line for each file that holds no preset listed, so that a user can tell why one is missing.
    void printPresets (const PresetListing& listing)
    {
        for (const auto& preset : listing.presets)
        {
            std::string tags;
            for (const auto& feature : preset.features)
                tags += (tags.empty() ? "" : ", ") + feature;
            const auto where = preset.locationKind == CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN ? std::string ("factory")
                                                                                            : preset.location;
            std::printf ("%-24s %-22s %s\n", preset.name.c_str(), tags.c_str(), where.c_str());
        }
        for (const auto& refused : listing.refusedFiles)
        {
            // A file's name may hold a line break; the listing stays one line per entry.
            auto line = "not listed: " + refused.path + ": " + refused.reason;
            std::replace (line.begin(), line.end(), '\n', ' ');
            std::printf ("%s\n", line.c_str());
        }
    }

    int fail (const std::exception& error, int status)
    {
        // One line, whatever a plug-in or the system put into the message.
        std::string message = error.what();
        std::replace (message.begin(), message.end(), '\n', ' ');
        std::fprintf (stderr, "corvane-render: %s\n", message.c_str());
        return status;
    }
} // namespace

int main (int argc, char** argv)
{
    try
    {
        const auto options = parseCommandLine ({argv + 1, argv + argc});
        if (options.showHelp)
        {
            std::fputs (usageText(), stdout);
            return 0;
        }

        if (options.listPresets)
        {
            printPresets (RenderJob (options).listPresets());
            return 0;
        }

        const auto summary = RenderJob (options).run();
        warnOfClipping (summary);
        printSummary (summary);
        if (options.printTimings)
            printTimings (summary);
        return 0;
    }
    catch (const UsageError& error)
    {
        return fail (error, 2);
    }
    catch (const std::exception& error)
    {
        return fail (error, 1);
    }
}
