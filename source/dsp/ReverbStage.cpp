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

    // The rate truncated to whole hertz and the product divided as integers, as
    // juce::Reverb does. Below about 200 Hz the shortest lines would get no sample at all:
    // they keep one, where juce::Reverb would divide by zero.
    int lineLength (int tuning, double sampleRate)
    {
        const auto wholeHertz = static_cast<long long> (static_cast<int> (sampleRate));
        return std::max (1, static_cast<int> (wholeHertz * tuning / tuningRate));
    }

    // Settings to gains and loop values; the factors are those of juce::Reverb.
    constexpr float wetScale = 3.0f;
    constexpr float dryScale = 2.0f;
    constexpr float roomScale = 0.28f;
    constexpr float roomOffset = 0.7f;
    constexpr float dampScale = 0.4f;
    constexpr float inputGainWhenRunning = 0.015f;
    constexpr double rampSeconds = 0.01;

    bool isFrozen (float freezeMode) { return freezeMode >= 0.5f; }
} // namespace

ReverbStage::ReverbStage()
{
    // The ramps have no length yet, so the first settings are taken at once.
    setParameters (Parameters());
    setSampleRate (tuningRate);
}

void ReverbStage::setParameters (const Parameters& newParameters)
{
    const auto wet = newParameters.wetLevel * wetScale;
    dryGain.setTargetValue (newParameters.dryLevel * dryScale);
    wetGain1.setTargetValue (0.5f * wet * (1.0f + newParameters.width));
    wetGain2.setTargetValue (0.5f * wet * (1.0f - newParameters.width));

    inputGain = isFrozen (newParameters.freezeMode) ? 0.0f : inputGainWhenRunning;
    parameters = newParameters;
    updateDamping();
}

void ReverbStage::updateDamping()
{
    // Frozen: no damping and a loop gain of exactly one, so the tail holds for ever.
    if (isFrozen (parameters.freezeMode))
    {
        damping.setTargetValue (0.0f);
        feedback.setTargetValue (1.0f);
    }
    else
    {
        damping.setTargetValue (parameters.damping * dampScale);
        feedback.setTargetValue (parameters.roomSize * roomScale + roomOffset);
    }
}

void ReverbStage::setSampleRate (double sampleRate)
{
    for (int i = 0; i < numCombs; ++i)
    {
        combs[0][i].setLength (lineLength (combTunings[i], sampleRate));
        combs[1][i].setLength (lineLength (combTunings[i] + stereoSpread, sampleRate));
    }
    for (int i = 0; i < numAllPasses; ++i)
    {
        allPasses[0][i].setLength (lineLength (allPassTunings[i], sampleRate));
        allPasses[1][i].setLength (lineLength (allPassTunings[i] + stereoSpread, sampleRate));
    }

    for (auto* ramp : {&damping, &feedback, &dryGain, &wetGain1, &wetGain2})
        ramp->reset (sampleRate, rampSeconds);
}

void ReverbStage::reset() noexcept
{
    for (int channel = 0; channel < 2; ++channel)
    {
        for (auto& comb : combs[channel])
            comb.clear();
        for (auto& allPass : allPasses[channel])
            allPass.clear();
    }
}

float ReverbStage::processChannel (int channel, float input, float damp, float loopGain) noexcept
{
    // The combs run in parallel; their sum is taken in this order, which rounding makes
    // part of the result.
    auto output = 0.0f;
    for (auto& comb : combs[channel])
        output += comb.process (input, damp, loopGain);

    for (auto& allPass : allPasses[channel])
        output = allPass.process (output);
    return output;
}

void ReverbStage::processStereo (float* left, float* right, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const auto input = (left[i] + right[i]) * inputGain;
        const auto damp = damping.getNextValue();
        const auto loopGain = feedback.getNextValue();

        const auto outLeft = processChannel (0, input, damp, loopGain);
        const auto outRight = processChannel (1, input, damp, loopGain);

        const auto dry = dryGain.getNextValue();
        const auto wet1 = wetGain1.getNextValue();
        const auto wet2 = wetGain2.getNextValue();

        left[i] = outLeft * wet1 + outRight * wet2 + left[i] * dry;
        right[i] = outRight * wet1 + outLeft * wet2 + right[i] * dry;
    }
}

void ReverbStage::processMono (float* samples, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const auto input = samples[i] * inputGain;
        const auto damp = damping.getNextValue();
        const auto loopGain = feedback.getNextValue();

        const auto output = processChannel (0, input, damp, loopGain);

        // The second wet gain mixes the other side in, so it has no use here and its ramp
        // waits.
        const auto dry = dryGain.getNextValue();
        const auto wet1 = wetGain1.getNextValue();
        samples[i] = output * wet1 + samples[i] * dry;
    }
}

//==============================================================================
void ReverbStage::Comb::setLength (int samples)
{
    line.assign (static_cast<size_t> (samples), 0.0f);
    position = 0;
    last = 0.0f;
}

void ReverbStage::Comb::clear() noexcept
{
    std::fill (line.begin(), line.end(), 0.0f);
    last = 0.0f;
}

void ReverbStage::AllPass::setLength (int samples)
{
    line.assign (static_cast<size_t> (samples), 0.0f);
    position = 0;
}

void ReverbStage::AllPass::clear() noexcept { std::fill (line.begin(), line.end(), 0.0f); }
