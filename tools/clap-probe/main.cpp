/*
 * A command-line probe that loads a .clap file, picks one plug-in from it, prints its descriptor,
 * audio ports and parameters, and runs the test signal through it. Each failure, including a
 * thrown exception, prints one FAILED line to stdout and exits with 1. A wrong argument count
 * prints the usage to stderr and exits with 2. A passing run prints OK and exits with 0.
 */
#include "PluginReport.h"
#include "TestSignalRun.h"

#include "HostedPlugin.h"
#include "PluginLibrary.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <iostream>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr double tempo = 120.0;

    // The 1e-9 floor keeps log10 away from zero, so a silent channel reads -180 dB rather than
    // minus infinity.
    double decibels (float linear) { return 20.0 * std::log10 (std::max (linear, 1e-9f)); }

    int inspect (const std::string& path, const std::string& requestedId)
    {
        claphost::PluginLibrary library (path);
        if (!library.init())
        {
            std::cout << "FAILED: clap_entry.init refused " << path << '\n';
            return 1;
        }

        const auto descriptors = library.descriptors();
        // An empty id takes the first descriptor. Otherwise the first descriptor whose id matches
        // exactly is taken.
        const auto descriptor =
            std::find_if (descriptors.begin(), descriptors.end(),
                          [&] (const auto& candidate) { return requestedId.empty() || candidate.id == requestedId; });
        if (descriptor == descriptors.end())
        {
            std::cout << "FAILED: " << path << " offers no plug-in" << (requestedId.empty() ? "" : " with id ")
                      << requestedId << '\n';
            return 1;
        }

        const PluginReport report (std::cout);
        std::cout << "Plug-in file  " << path << '\n';
        report.printDescriptor (*descriptor);

        const auto plugin = claphost::HostedPlugin::create (library, descriptor->id);
        if (plugin == nullptr)
        {
            std::cout << "FAILED: no instance of " << descriptor->id << '\n';
            return 1;
        }
        report.printAudioPorts (*plugin);
        report.printParameters (*plugin);

        const auto result = TestSignalRun (std::cout, sampleRate, tempo).run (*plugin);
        // Peaks print even when the run failed. A run that stopped before processing has no peaks,
        // so no lines print. std::fixed stays set on cout afterwards.
        for (size_t channel = 0; channel < result.peaks.size(); ++channel)
            std::cout << "Output peak, channel " << channel << ": " << std::fixed << std::setprecision (4)
                      << result.peaks[channel] << " (" << std::setprecision (1) << decibels (result.peaks[channel])
                      << " dBFS)\n";

        if (!result.failure.empty())
        {
            std::cout << "FAILED: " << result.failure << '\n';
            return 1;
        }
        std::cout << "OK\n";
        return 0;
    }
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2 || argc > 3)
    {
        std::cerr << "usage: clap-probe <path.clap> [plug-in id]\n";
        return 2;
    }

    try
    {
        // A missing id is passed as an empty string, which inspect reads as "take the first
        // plug-in".
        return inspect (argv[1], argc == 3 ? argv[2] : "");
    }
    catch (const std::exception& error)
    {
        std::cout << "FAILED: " << error.what() << '\n';
        return 1;
    }
}
