#pragma once

#include "HostedPlugin.h"

#include <ostream>
#include <string>
#include <vector>

// Runs one second of a stereo or mono test tone through an inactive plug-in with every parameter
// moved a quarter of the way from its default towards the other end of its range, and judges the
// output: every block processed, every sample finite, signal present and below +12 dBFS.
class TestSignalRun
{
public:
    struct Result
    {
        std::vector<float> peaks; // per output channel, linear
        std::string failure;      // empty when the run is OK
    };

    TestSignalRun (std::ostream& out, double sampleRate, double tempo);

    Result run (claphost::HostedPlugin& plugin) const;

private:
    void moveParameters (claphost::HostedPlugin& plugin) const;

    std::ostream& out;
    double sampleRate;
    double tempo;
};
