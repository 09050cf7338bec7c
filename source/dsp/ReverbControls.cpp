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
    dryGain.setTargetValue (newSettings.dryLevel * dryScale);
    wetGain.setTargetValue (0.5f * wet * (1.0f + newSettings.width));
    wetGainOtherSide.setTargetValue (0.5f * wet * (1.0f - newSettings.width));
    settings = newSettings;

    // Frozen: no new input, no damping and a loop gain of exactly one, so the tail holds.
    if (isFrozen (settings.freezeMode))
    {
        gain = 0.0f;
        damping.setTargetValue (0.0f);
        feedback.setTargetValue (1.0f);
    }
    else
    {
        gain = runningInputGain;
        damping.setTargetValue (settings.damping * dampScale);
        feedback.setTargetValue (settings.roomSize * roomScale + roomOffset);
    }
}

void ReverbControls::setSampleRate (double sampleRate)
{
    for (auto* ramp : {&damping, &feedback, &dryGain, &wetGain, &wetGainOtherSide})
        ramp->reset (sampleRate, rampSeconds);
}

void ReverbControls::nextLoopValues (float* dampingValues, float* undamped, float* feedbackValues, int n) noexcept
{
    next (damping, dampingValues, n);
    next (feedback, feedbackValues, n);
    for (int i = 0; i < n; ++i)
        undamped[i] = 1.0f - dampingValues[i];
}

void ReverbControls::nextGains (float* dry, float* wet, float* wetOtherSide, int n) noexcept
{
    next (dryGain, dry, n);
    next (wetGain, wet, n);
    if (wetOtherSide != nullptr)
        next (wetGainOtherSide, wetOtherSide, n);
}

void ReverbControls::next (Ramp& ramp, float* values, int n) noexcept
{
    // A ramp at its target stays there: no need to step it sample by sample.
    if (ramp.isSmoothing())
        for (int i = 0; i < n; ++i)
            values[i] = ramp.getNextValue();
    else
        std::fill_n (values, n, ramp.getTargetValue());
}
