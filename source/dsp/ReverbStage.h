#pragma once

#include "AllPassLine.h"
#include "CombBank.h"
#include "ReverbControls.h"

#include <algorithm>
#include <array>

// The engine's reverb. It computes exactly what juce::Reverb computes, float operation for
// float operation: per channel eight combs in parallel and four all-passes in series, tuned to
// the sample rate, the same settings mapping with 10 ms ramps and the same denormal guard, so
// the plug-in sounds as it always did.
//
// It is organised for speed instead. A call runs in blocks no longer than the shortest line,
// within which nothing a line reads was written in the same block; each block then goes
// through the stages one after the other: the comb banks, their eight combs side by side in
// SIMD lanes, then each all-pass over the whole block four samples at a time, then the output
// mix. No line wraps its position with an integer division.
class ReverbStage
{
public:
    using Parameters = ReverbControls::Parameters;

    ReverbStage();

    const Parameters& getParameters() const noexcept { return controls.parameters(); }
    // New settings are reached over 10 ms.
    void setParameters (const Parameters& newParameters) { controls.set (newParameters); }

    // Sizes and clears the lines; allocates, so not on the audio thread.
    void setSampleRate (double sampleRate);
    // Clears the lines; the settings' ramps go on.
    void reset() noexcept;

    // left and right are separate channels.
    void processStereo (float* left, float* right, int numSamples) noexcept;
    // Runs the left channel's lines only; the right channel's wait where they are.
    void processMono (float* samples, int numSamples) noexcept;

private:
    static constexpr int numAllPasses = 4;
    static constexpr int maxBlock = CombBank::maxBlock;

    // The block length for what is left of a call.
    int nextBlock (int remaining) const noexcept { return std::min (remaining, blockLimit); }
    CombBank::Drive loopDrive (int n) noexcept;
    static void runAllPasses (std::array<AllPassLine, numAllPasses>& chain, float* signal, int n) noexcept;
    // The block's wet signals mixed into its dry ones. The two channels never overlap, nor do
    // they overlap the reverb's own buffers: said so (restrict), the loop needs no check for it,
    // which in the short blocks of a call split at its events costs as much as the mix.
    void mixStereo (float* __restrict left, float* __restrict right, const ReverbControls::Gains& gains,
                    int n) noexcept;

    ReverbControls controls;
    std::array<CombBank, 2> combs;
    std::array<std::array<AllPassLine, numAllPasses>, 2> allPasses;
    int blockLimit = 1;

    static_assert (maxBlock <= ReverbControls::maxValues, "a block takes its settings' values in one piece");

    // One block's signals, sample by sample.
    struct Scratch
    {
        float input[maxBlock];
        float left[maxBlock];
        float right[maxBlock];
    };
    Scratch scratch{};
};
