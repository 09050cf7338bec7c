/*
 * Drives one plug-in instance through random cycles, each of which may switch the port layout and
 * save or load state, then activates at a random sample rate and maximum block size and runs 8 to
 * 96 blocks. Resets, stop/starts, state traffic and changes of transport or test signal fall
 * between the blocks. Each block fills the input, builds a time-sorted list of parameter events
 * (some deliberately malformed), calls the injected process function and checks every output
 * sample against a running tally. Counts record what happened, and every failure goes to gtest
 * with where(). All random choices draw from one generator seeded at construction.
 */
#include "SoakHost.h"

#include "CorvaneHost.h"
#include "ParameterIds.h"

#include "PortConfigurator.h"
#include "StateStreams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace
{
    using claphost::BufferMode;
    using claphost::ProcessBlock;

    // Rates from far below to far above the usual ones; each cycle draws one uniformly.
    const double sampleRates[] = {8000.0, 11025.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0, 384000.0};
    // Includes 1 and the odd size 7 alongside powers of two; randomFrames then draws each block's
    // length up to the chosen maximum.
    const uint32_t maxFrameChoices[] = {1, 7, 64, 256, 512, 1024, 4096};

    // Tempos a transport may carry with its tempo flag set, sensible and not.
    const double tempos[] = {120.0,
                             20.0,
                             300.0,
                             0.0,
                             -120.0,
                             1.0e-300,
                             1.0e300,
                             5000.0,
                             std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};

    // Ids that are none of ours: the invalid id, small indices, neighbours of real ids.
    const clap_id unknownIds[] = {CLAP_INVALID_ID,       0, 1, 5, ParamId::filter + 1, ParamId::output - 1,
                                  hostParamId ("Filter")};

    // Bounds used to draw a parameter's value; stepped values are rounded to a whole number 80% of
    // the time.
    struct ParamRange
    {
        clap_id id;
        double low;
        double high;
        bool stepped;
    };

    // delayTime spans 0 to 3 stepped, so its rounded draws land on 0, 1, 2 or 3.
    const ParamRange paramRanges[] = {
        {ParamId::filter, 0.0, 1.0, false},   {ParamId::resonance, 0.0, 1.0, false}, {ParamId::delay, 0.0, 1.0, false},
        {ParamId::delayTime, 0.0, 3.0, true}, {ParamId::reverb, 0.0, 1.0, false},    {ParamId::output, 0.0, 1.0, false},
    };

    // The cycle's length, in blocks, and the block count that ends a cycle early to keep the
    // frame count per cycle modest.
    constexpr int fewestBlocksPerCycle = 8;
    constexpr int mostBlocksPerCycle = 96;
    // The cap is checked before each block, so a cycle can overshoot by up to one block: 95000
    // frames followed by a 4096-frame block ends at 99096.
    constexpr long mostFramesPerCycle = 96000;
} // namespace

// Lets counts from several hosts be summed; a field added to Counts must also be added here and in
// operator<<, or it is silently lost.
SoakHost::Counts& SoakHost::Counts::operator+= (const Counts& other)
{
    cycles += other.cycles;
    blocks += other.blocks;
    frames += other.frames;
    blocksWithoutEvents += other.blocksWithoutEvents;
    validEvents += other.validEvents;
    outOfRangeEvents += other.outOfRangeEvents;
    unknownIdEvents += other.unknownIdEvents;
    wrongCookieEvents += other.wrongCookieEvents;
    foreignSpaceEvents += other.foreignSpaceEvents;
    modulationEvents += other.modulationEvents;
    stateSaves += other.stateSaves;
    stateLoads += other.stateLoads;
    resets += other.resets;
    restarts += other.restarts;
    layoutSwitches += other.layoutSwitches;
    failures += other.failures;
    return *this;
}

// failures is not printed here.
std::ostream& operator<< (std::ostream& out, const SoakHost::Counts& counts)
{
    return out << counts.cycles << " cycles, " << counts.blocks << " blocks (" << counts.blocksWithoutEvents
               << " without events), " << counts.frames << " frames, " << counts.events() << " events ("
               << counts.validEvents << " valid, " << counts.outOfRangeEvents << " out of range, "
               << counts.unknownIdEvents << " unknown id, " << counts.wrongCookieEvents << " wrong cookie, "
               << counts.foreignSpaceEvents << " foreign space, " << counts.modulationEvents << " modulation), "
               << counts.stateSaves << " saves, " << counts.stateLoads << " loads, " << counts.resets << " resets, "
               << counts.restarts << " stop/starts, " << counts.layoutSwitches << " layout switches";
}

// The instance is created here and may be null; runCycle checks for that before anything else. The
// generator shares the seed that where() reports.
SoakHost::SoakHost (uint32_t seedToUse, ProcessCall processCall)
    : seed (seedToUse), process (std::move (processCall)), random (seedToUse), plugin (CorvaneHost::create())
{
    // The event list's storage is reserved here, so that the host side of a block never allocates.
    events.reserve (64);
}

SoakHost::~SoakHost() = default;

// The cycle shown is the number of completed cycles, which is also the index of the one running.
// Block -1 means before the first block, as set at the start of runCycle.
std::string SoakHost::where() const
{
    std::ostringstream text;
    text << "seed " << seed << ", cycle " << counted.cycles << ", block " << blockInCycle;
    return text.str();
}

double SoakHost::uniform (double low, double high)
{
    return std::uniform_real_distribution<double> (low, high) (random);
}

// uniform draws from [0, 1), so a probability of 0 is never true and 1 is always true.
bool SoakHost::chance (double probability) { return uniform (0.0, 1.0) < probability; }

// Each edge gets at least 10%, and the uniform draw can hit it again. With maxFrames of 1, every
// branch returns 1.
uint32_t SoakHost::randomFrames (uint32_t maxFrames)
{
    // The edges, one frame and the whole maximum, are where block-size bugs live.
    const auto pick = uniform (0.0, 1.0);
    if (pick < 0.1)
        return 1;
    if (pick < 0.2)
        return maxFrames;
    return std::uniform_int_distribution<uint32_t> (1, maxFrames) (random);
}

bool SoakHost::runCycle()
{
    if (plugin == nullptr)
    {
        ADD_FAILURE() << where() << ": no instance";
        ++counted.failures;
        return false;
    }
    blockInCycle = -1;

    // Layout switches and this first state traffic happen while deactivated, since CLAP allows
    // port configuration only then.
    if (chance (0.3) && !switchLayout())
        return false;
    if (chance (0.2) && !loadOrSaveState())
        return false;

    const auto sampleRate =
        sampleRates[std::uniform_int_distribution<size_t> (0, std::size (sampleRates) - 1) (random)];
    const auto maxFrames =
        maxFrameChoices[std::uniform_int_distribution<size_t> (0, std::size (maxFrameChoices) - 1) (random)];
    // The minimum frame count passed is 1, matching randomFrames' smallest block.
    if (!plugin->activate (sampleRate, 1, maxFrames))
    {
        ADD_FAILURE() << where() << ": activation at " << sampleRate << " Hz, up to " << maxFrames
                      << " frames, refused";
        ++counted.failures;
        return false;
    }
    if (!plugin->startProcessing())
    {
        ADD_FAILURE() << where() << ": start_processing refused";
        ++counted.failures;
        return false;
    }

    // Sized for the layout set by the last successful switch and for maxFrames, so any block
    // randomFrames returns fits.
    ProcessBlock block (channelCount, maxFrames, chance (0.5) ? BufferMode::inPlace : BufferMode::separate);
    chooseTransport (block);
    // Draws one of the first six SignalKind values; fillInput reads it for every block until it is
    // redrawn.
    signalKind = static_cast<SignalKind> (std::uniform_int_distribution<int> (0, 5) (random));

    const auto blocks = std::uniform_int_distribution<int> (fewestBlocksPerCycle, mostBlocksPerCycle) (random);
    long framesInCycle = 0;
    for (blockInCycle = 0; blockInCycle < blocks && framesInCycle < mostFramesPerCycle; ++blockInCycle)
    {
        if (chance (0.03))
        {
            plugin->reset();
            ++counted.resets;
        }
        if (chance (0.03))
        {
            plugin->stopProcessing();
            if (!plugin->startProcessing())
            {
                ADD_FAILURE() << where() << ": start_processing refused after stop_processing";
                ++counted.failures;
                return false;
            }
            ++counted.restarts;
        }
        // Here state is saved or loaded while processing, unlike the call before activation.
        if (chance (0.03) && !loadOrSaveState())
            return false;
        if (chance (0.05))
            chooseTransport (block);
        if (chance (0.05))
            signalKind = static_cast<SignalKind> (std::uniform_int_distribution<int> (0, 5) (random));

        const auto frames = randomFrames (maxFrames);
        framesInCycle += frames;
        if (!processBlock (block, frames))
            return false;
    }

    // Processing is stopped before deactivation, the order CLAP requires; only a cycle that gets
    // this far is counted.
    plugin->stopProcessing();
    plugin->deactivate();
    ++counted.cycles;
    return true;
}

bool SoakHost::switchLayout()
{
    // Input and output port 0 get the same channel count, mono or stereo.
    const uint32_t channels = chance (0.5) ? 1 : 2;
    const std::string type = channels == 1 ? CLAP_PORT_MONO : CLAP_PORT_STEREO;
    if (!claphost::PortConfigurator (*plugin, CLAP_EXT_CONFIGURABLE_AUDIO_PORTS)
             .apply ({{true, 0, channels, type}, {false, 0, channels, type}}))
    {
        ADD_FAILURE() << where() << ": the switch to " << channels << " channel(s) was refused";
        ++counted.failures;
        return false;
    }
    // Updated only after the plug-in accepts, so the next cycle's ProcessBlock matches the
    // accepted layout.
    channelCount = channels;
    ++counted.layoutSwitches;
    return true;
}

bool SoakHost::loadOrSaveState()
{
    const claphost::StateStreams state (*plugin);
    // With no documents yet, the first call always saves; after that, saves and loads are even.
    if (savedDocuments.empty() || chance (0.5))
    {
        const auto saved = state.save();
        if (!saved.has_value())
        {
            ADD_FAILURE() << where() << ": save failed";
            ++counted.failures;
            return false;
        }
        // A handful of documents is enough to move between.
        if (savedDocuments.size() < 8)
            savedDocuments.push_back (*saved);
        ++counted.stateSaves;
        return true;
    }

    // May pick a document saved in an earlier cycle or under another layout.
    const auto& document =
        savedDocuments[std::uniform_int_distribution<size_t> (0, savedDocuments.size() - 1) (random)];
    if (!state.load (document))
    {
        ADD_FAILURE() << where() << ": the plug-in refused a document it saved itself";
        ++counted.failures;
        return false;
    }
    ++counted.stateLoads;
    return true;
}

void SoakHost::chooseTransport (ProcessBlock& block)
{
    // The two draws past the table's end pick the two non-tempo transports: with 11 tempos there
    // are 13 equally likely outcomes.
    const auto pick = std::uniform_int_distribution<size_t> (0, std::size (tempos) + 1) (random);
    if (pick == std::size (tempos))
        block.removeTransport();
    else if (pick == std::size (tempos) + 1)
        block.setTransportWithoutTempo();
    else
        block.setTempo (tempos[pick]);
}

void SoakHost::fillInput (ProcessBlock& block, uint32_t frames)
{
    // A rare block of broken input: the plug-in must not pass it on, nor let it poison its state.
    const auto kind = chance (0.01) ? SignalKind::nonFinite : signalKind;
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    for (uint32_t frame = 0; frame < frames; ++frame)
    {
        // The phase advances once per frame, is shared by all channels and carries over between
        // blocks, so sine and square continue without jumps. The sine is offset by the channel
        // index in radians.
        phase += 0.031;
        for (uint32_t channel = 0; channel < block.channelCount(); ++channel)
        {
            float sample = 0.0f;
            switch (kind)
            {
                case SignalKind::silence:
                    break;
                case SignalKind::noise:
                    sample = 0.5f * noise (random);
                    break;
                case SignalKind::sine:
                    sample = static_cast<float> (0.8 * std::sin (phase + channel));
                    break;
                case SignalKind::square:
                    sample = std::sin (phase) >= 0.0 ? 1.0f : -1.0f;
                    break;
                case SignalKind::loud:
                    sample = 1000.0f * noise (random);
                    break;
                case SignalKind::impulses:
                    sample = chance (0.002) ? 1.0f : 0.0f;
                    break;
                case SignalKind::nonFinite:
                    // Repeats over frames: frame 0 gives NaN, frame 1 infinity, frame 2 the
                    // largest finite float, then NaN again.
                    sample = frame % 3 == 0 ? std::numeric_limits<float>::quiet_NaN()
                                            : (frame % 3 == 1 ? std::numeric_limits<float>::infinity()
                                                              : std::numeric_limits<float>::max());
                    break;
            }
            block.input (channel)[frame] = sample;
        }
    }
}

// 60% of blocks carry no events. Times are sorted because CLAP delivers events in time order, and
// equal times may repeat.
void SoakHost::addRandomEvents (uint32_t frames)
{
    events.clear();
    if (!chance (0.4))
        return;

    const auto count = std::uniform_int_distribution<int> (1, 6) (random);
    std::vector<uint32_t> times (static_cast<size_t> (count));
    for (auto& time : times)
        time = std::uniform_int_distribution<uint32_t> (0, frames - 1) (random);
    std::sort (times.begin(), times.end());

    for (const auto time : times)
    {
        const auto& range =
            paramRanges[std::uniform_int_distribution<size_t> (0, std::size (paramRanges) - 1) (random)];
        auto value = uniform (range.low, range.high);
        if (range.stepped && chance (0.8))
            value = std::round (value);
        // 20% of events become modulation with amounts beyond ±1; these skip the corruptions
        // below.
        if (chance (0.2))
        {
            events.add (claphost::RawParamEvents::modEvent (time, range.id, uniform (-1.5, 1.5)));
            ++counted.modulationEvents;
            continue;
        }

        auto event = claphost::RawParamEvents::valueEvent (time, range.id, value);
        // Of the remaining events, 60% are valid and 10% each are out of range by up to 1e6, carry
        // an unknown id, a wrong cookie or a foreign space.
        const auto pick = uniform (0.0, 1.0);
        if (pick < 0.6)
            ++counted.validEvents;
        else if (pick < 0.7)
        {
            event.value = chance (0.5) ? range.high + uniform (0.0, 1.0e6) : range.low - uniform (0.0, 1.0e6);
            ++counted.outOfRangeEvents;
        }
        else if (pick < 0.8)
        {
            event.param_id = unknownIds[std::uniform_int_distribution<size_t> (0, std::size (unknownIds) - 1) (random)];
            ++counted.unknownIdEvents;
        }
        else if (pick < 0.9)
        {
            // Setting the low bit makes the cookie nonzero.
            event.cookie = reinterpret_cast<void*> (static_cast<uintptr_t> (random()) | 1u);
            ++counted.wrongCookieEvents;
        }
        else
        {
            // Space 0 is CLAP's core event space, so drawing from 1 to 0xFFFF always gives a space
            // other than the core one.
            event.header.space_id = static_cast<uint16_t> (std::uniform_int_distribution<int> (1, 0xFFFF) (random));
            ++counted.foreignSpaceEvents;
        }
        events.add (event);
    }
}

bool SoakHost::processBlock (ProcessBlock& block, uint32_t frames)
{
    fillInput (block, frames);
    addRandomEvents (frames);
    // Cleared so that output events from earlier calls do not remain in the list the plug-in
    // receives.
    block.outputEvents().clear();

    auto call = block.prepare (frames);
    // Attached after prepare, presumably so the call carries this block's events.
    call.in_events = events.clapEvents();
    const auto status = process (*plugin, call);

    ++counted.blocks;
    counted.frames += frames;
    counted.blocksWithoutEvents += events.size() == 0 ? 1 : 0;
    // Any status other than CLAP_PROCESS_ERROR is accepted.
    if (status == CLAP_PROCESS_ERROR)
    {
        ADD_FAILURE() << where() << ": process() of " << frames << " frames reported an error";
        ++counted.failures;
        return false;
    }

    // The tally spans the whole run, and counted.frames already includes this block, so
    // counted.frames - frames is the block's first absolute frame. Only the run's first bad
    // samples raise a failure; later ones are only counted, and the block still returns true.
    const auto badBefore = tally.bad;
    for (uint32_t channel = 0; channel < block.channelCount(); ++channel)
        tally.check (block.output (channel), frames, counted.frames - frames);
    if (tally.bad > badBefore && badBefore == 0)
        ADD_FAILURE() << where() << ": expected finite, normal output, got " << tally.firstValue;
    return true;
}
