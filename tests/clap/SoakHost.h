#pragma once

#include "SampleCheck.h"

#include "HostedPlugin.h"
#include "ProcessBlock.h"
#include "RawParamEvents.h"

#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

// A careless host, reproducible from its seed: one instance driven through random cycles of
// layout switch (mono or stereo, while inactive), activation at one of nine sample rates, blocks
// of 1 … the activated maximum frames with random parameter events at random frames (good ones,
// unknown ids, wrong cookies, another event space, modulation within and beyond the range and of
// the unmodulatable delay time), transports with no tempo or absurd ones, resets,
// stop/start, state saves and loads between blocks, and deactivation. Every output sample is
// checked.
class SoakHost
{
public:
    // How the host hands a block to the plug-in; a test may watch the call.
    using ProcessCall = std::function<clap_process_status (claphost::HostedPlugin&, const clap_process_t&)>;

    struct Counts
    {
        long cycles = 0;
        long blocks = 0;
        long frames = 0;
        long blocksWithoutEvents = 0;
        long validEvents = 0;
        long outOfRangeEvents = 0;
        long unknownIdEvents = 0;
        long wrongCookieEvents = 0;
        long foreignSpaceEvents = 0;
        long modulationEvents = 0;
        long stateSaves = 0;
        long stateLoads = 0;
        long resets = 0;
        long restarts = 0;
        long layoutSwitches = 0;
        long failures = 0;

        long events() const
        {
            return validEvents + outOfRangeEvents + unknownIdEvents + wrongCookieEvents + foreignSpaceEvents +
                   modulationEvents;
        }

        Counts& operator+= (const Counts& other);
    };

    SoakHost (uint32_t seed, ProcessCall processCall);
    ~SoakHost();

    SoakHost (const SoakHost&) = delete;
    SoakHost& operator= (const SoakHost&) = delete;

    // False once a step failed: the failure is already reported, with the seed.
    bool runCycle();

    const Counts& counts() const { return counted; }
    const SampleCheck::Tally& outputTally() const { return tally; }

    // "seed s, cycle c, block b" of the step under way, for failure messages.
    std::string where() const;

private:
    enum class SignalKind
    {
        silence,
        noise,
        sine,
        square,
        loud,
        impulses,
        nonFinite
    };

    bool switchLayout();
    bool loadOrSaveState();
    void chooseTransport (claphost::ProcessBlock& block);
    void fillInput (claphost::ProcessBlock& block, uint32_t frames);
    void addRandomEvents (uint32_t frames);
    bool processBlock (claphost::ProcessBlock& block, uint32_t frames);
    uint32_t randomFrames (uint32_t maxFrames);
    double uniform (double low, double high);
    bool chance (double probability);

    const uint32_t seed;
    ProcessCall process;
    std::mt19937 random;
    std::unique_ptr<claphost::HostedPlugin> plugin;
    uint32_t channelCount = 2;
    SignalKind signalKind = SignalKind::noise;
    double phase = 0.0;
    claphost::RawParamEvents events;
    std::vector<std::vector<uint8_t>> savedDocuments;
    Counts counted;
    SampleCheck::Tally tally;
    long blockInCycle = 0;
};

std::ostream& operator<< (std::ostream& out, const SoakHost::Counts& counts);
