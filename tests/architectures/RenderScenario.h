#pragma once

#include "TimedEventRender.h"

#include <clap/id.h>

#include <cstdint>
#include <string>
#include <vector>

// One render that a build for another processor must reproduce: what goes in, how the host
// calls the plug-in, and what it changes while it plays.
struct RenderScenario
{
    enum class Signal
    {
        // The install's demo phrase (tools/corvane-demo-signal), 48 kHz stereo.
        demoPhrase,
        // Seeded noise with impulses: every stage rings, every filter state is visited.
        noiseWithImpulses,
    };

    struct Setting
    {
        clap_id id;
        double value;
    };

    std::string fileName;
    std::string description;
    Signal signal;
    double sampleRate;
    uint32_t blockSize;
    // Through params.flush before activation, as a host restores a project.
    std::vector<Setting> settings;
    // Automation and modulation while it plays, in frame order.
    std::vector<TimedEventRender::Event> events;
    TimedEventRender::Delivery delivery;
    // The largest difference of a sample between two processors' renders that is accepted:
    // 0 asks for every bit (see README, "The same sound on ARM").
    float largestDifference;
};
