#include "ReverbControls.h"

#include <algorithm>

namespace
{
    // juce::Reverb's factors from settings to gains and loop values.
    constexpr float wetScale = 3.0f;
    constexpr float dryScale = 2.0f;
    constexpr float roomScale = 0.28f;
    constexpr float roomOffset = 0.7f;
    constexpr float dampScale = 0.4f;
    constexpr float runningInputGain = 0.015f;
    constexpr double rampSeconds = 0.01;
    constexpr double initialSampleRate = 44100.0;

    bool isFrozen (float freezeMode) { return freezeMode >= 0.5f; }
} // namespace

ReverbControls::ReverbControls()
{
    // The ramps have no length yet, so the first settings are taken at once.
    set (Parameters());
    setSampleRate (initialSampleRate);
}

void ReverbControls::set (const Parameters& newSettings)
{
    const auto wet = newSettings.wetLevel * wetScale;
    dryGain.ramp().setTargetValue (newSettings.dryLevel * dryScale);
    wetGain.ramp().setTargetValue (0.5f * wet * (1.0f + newSettings.width));
    wetGainOtherSide.ramp().setTargetValue (0.5f * wet * (1.0f - newSettings.width));
    settings = newSettings;

    // Frozen: no new input, no damping and a loop gain of exactly one, so the tail holds.
    if (isFrozen (settings.freezeMode))
    {
        gain = 0.0f;
        damping.ramp().setTargetValue (0.0f);
        feedback.ramp().setTargetValue (1.0f);
    }
    else
    {
        gain = runningInputGain;
        damping.ramp().setTargetValue (settings.damping * dampScale);
        feedback.ramp().setTargetValue (settings.roomSize * roomScale + roomOffset);
    }
    // A ramp of no length takes a new target at once, without smoothing towards it.
    forgetTargets();
}

void ReverbControls::setSampleRate (double sampleRate)
{
    for (auto* values : {&damping, &feedback, &dryGain, &wetGain, &wetGainOtherSide})
        values->ramp().reset (sampleRate, rampSeconds);
    forgetTargets();
}

void ReverbControls::forgetTargets() noexcept
{
    for (auto* values : {&damping, &feedback, &dryGain, &wetGain, &wetGainOtherSide})
        values->forgetTarget();
}

ReverbControls::LoopValues ReverbControls::nextLoopValues (int n) noexcept
{
    const auto* dampingValues = damping.next (n);
    for (int i = 0; i < damping.refreshed(); ++i)
        undamped[i] = 1.0f - dampingValues[i];
    return {dampingValues, undamped, feedback.next (n)};
}

ReverbControls::Gains ReverbControls::nextGains (int n, bool withOtherSide) noexcept
{
    return {dryGain.next (n), wetGain.next (n), withOtherSide ? wetGainOtherSide.next (n) : nullptr};
}

const float* ReverbControls::RampedValues::next (int n) noexcept
{
    if (smoother.isSmoothing())
    {
        for (int i = 0; i < n; ++i)
            values[i] = smoother.getNextValue();
        holdsTarget = false;
        newValues = n;
    }
    else if (!holdsTarget)
    {
        // A ramp at its target stays there: no need to step it sample by sample.
        std::fill (std::begin (values), std::end (values), smoother.getTargetValue());
        holdsTarget = true;
        newValues = maxValues;
    }
    else
    {
        newValues = 0;
    }
    return values;
}
