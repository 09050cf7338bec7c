/*
 * Runs a stereo or mono reverb in place, block by block. Each call is cut into blocks no longer
 * than blockLimit. For each block the input is scaled by the controls' input gain, run through the
 * comb banks and then each channel's all-pass chain in series, and mixed back over the dry signal.
 * setSampleRate sizes every line from its tuning and derives blockLimit from the shortest line;
 * the constructor runs it at 44.1 kHz. The controls hand out n ramp values per call, so each block
 * asks for its loop values and gains exactly once.
 */
#include "ReverbStage.h"

#include <algorithm>

namespace
{
    // Line lengths in samples at 44.1 kHz, scaled to the rate. The right channel's lines are
    // longer by stereoSpread, which decorrelates the two sides.
    constexpr int combTunings[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    constexpr int allPassTunings[] = {556, 441, 341, 225};
    constexpr int stereoSpread = 23;
    constexpr int tuningRate = 44100;

    // The rate truncated to whole hertz and the product divided as integers, as juce::Reverb
    // does. Below about 200 Hz the shortest lines get no sample at all; the lines then keep
    // one, where juce::Reverb would divide by zero.
    int lineLength (int tuning, double sampleRate)
    {
        // Worked example at 48000 Hz: the first comb gets 48000 * 1116 / 44100 = 1214 samples
        // (1214.69 truncated). The product is taken in 64 bits, so a high rate times a tuning
        // cannot overflow an int.
        const auto wholeHertz = static_cast<long long> (static_cast<int> (sampleRate));
        return static_cast<int> (wholeHertz * tuning / tuningRate);
    }
} // namespace

ReverbStage::ReverbStage() { setSampleRate (tuningRate); }

void ReverbStage::setSampleRate (double sampleRate)
{
    for (size_t channel = 0; channel < 2; ++channel)
    {
        // Only the right channel, index 1, adds 23 samples to each tuning before scaling; at 44.1
        // kHz its first comb is 1139 samples.
        const auto spread = channel == 0 ? 0 : stereoSpread;

        std::array<int, CombBank::numCombs> combLengths;
        for (size_t i = 0; i < combLengths.size(); ++i)
            combLengths[i] = lineLength (combTunings[i] + spread, sampleRate);
        combs[channel].setLengths (combLengths);

        for (size_t i = 0; i < numAllPasses; ++i)
            allPasses[channel][i].setLength (lineLength (allPassTunings[i] + spread, sampleRate));
    }

    // blockLimit is the smallest of maxBlock and every line's length on both sides. At 44.1 kHz
    // the shortest line is 225 samples, above maxBlock (at most 128 by the header's assertion), so
    // blockLimit only drops below maxBlock at lower rates.
    blockLimit = maxBlock;
    for (size_t channel = 0; channel < 2; ++channel)
    {
        blockLimit = std::min (blockLimit, combs[channel].shortestLength());
        for (const auto& line : allPasses[channel])
            blockLimit = std::min (blockLimit, line.length());
    }

    controls.setSampleRate (sampleRate);
}

void ReverbStage::reset() noexcept
{
    for (size_t channel = 0; channel < 2; ++channel)
    {
        combs[channel].clear();
        for (auto& line : allPasses[channel])
            line.clear();
    }
}

CombBank::Drive ReverbStage::loopDrive (int n) noexcept
{
    // This advances the damping and feedback ramps by n samples, so a second call for the same
    // block would skip ramp values. The comb input is scratch.input, which the caller fills for
    // this block first.
    const auto loop = controls.nextLoopValues (n);
    return {scratch.input, loop.damping, loop.undamped, loop.feedback};
}

void ReverbStage::runAllPasses (std::array<AllPassLine, numAllPasses>& chain, float* signal, int n) noexcept
{
    // The chain runs in series and in place: each all-pass overwrites the block the next one
    // reads, so the chain's order is part of the sound.
    for (auto& line : chain)
        line.process (signal, n);
}

void ReverbStage::mixStereo (float* __restrict left, float* __restrict right, const ReverbControls::Gains& gains,
                             int n) noexcept
{
    // Width sets the cross-feed. From the controls' mapping, width 1 makes wetOtherSide 0, so each
    // side keeps only its own tail, while width 0 gives both gains the same value, so both sides
    // get the same wet mix.
    for (int i = 0; i < n; ++i)
    {
        const auto wetLeft = scratch.left[i];
        const auto wetRight = scratch.right[i];
        left[i] = wetLeft * gains.wet[i] + wetRight * gains.wetOtherSide[i] + left[i] * gains.dry[i];
        right[i] = wetRight * gains.wet[i] + wetLeft * gains.wetOtherSide[i] + right[i] * gains.dry[i];
    }
}

void ReverbStage::processStereo (float* left, float* right, int numSamples) noexcept
{
    for (int start = 0, n = 0; start < numSamples; start += n)
    {
        n = nextBlock (numSamples - start);
        auto* blockLeft = left + start;
        auto* blockRight = right + start;

        // The input gain changes at once, with no ramp, so it is read once per block and a new
        // value takes effect at the next block boundary.
        const auto gain = controls.inputGain();
        // Both sides are summed into one input that feeds both banks. The controls' mapping scales
        // it by 0.015 while running and by 0 when frozen.
        for (int i = 0; i < n; ++i)
            scratch.input[i] = (blockLeft[i] + blockRight[i]) * gain;

        // Both banks share one drive: the same input, damping and feedback. The left bank writes
        // scratch.left and the right bank scratch.right.
        CombBank::processPair (combs[0], combs[1], loopDrive (n), scratch.left, scratch.right, n);
        runAllPasses (allPasses[0], scratch.left, n);
        runAllPasses (allPasses[1], scratch.right, n);

        mixStereo (blockLeft, blockRight, controls.nextGains (n, true), n);
    }
}

void ReverbStage::processMono (float* samples, int numSamples) noexcept
{
    for (int start = 0, n = 0; start < numSamples; start += n)
    {
        n = nextBlock (numSamples - start);
        auto* block = samples + start;

        const auto gain = controls.inputGain();
        for (int i = 0; i < n; ++i)
            scratch.input[i] = block[i] * gain;

        // The shared damping and feedback ramps still advance here, so moving between mono and
        // stereo continues the same ramps. Only the left channel's lines move.
        combs[0].process (loopDrive (n), scratch.left, n);
        runAllPasses (allPasses[0], scratch.left, n);

        // Without the other side, the wetOtherSide ramp is not advanced. The output is wet times
        // wet gain plus dry times dry gain, with no cross term.
        const auto gains = controls.nextGains (n, false);
        for (int i = 0; i < n; ++i)
            block[i] = scratch.left[i] * gains.wet[i] + block[i] * gains.dry[i];
    }
}
