#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// A parameter as the engine reads it: the tree's raw value, or the value a host has staged for
// the rest of its call (format_core::StagedHostValues), moved while a host modulates it by the
// host's offset (format_core::ParameterModulation). Neither the staged value nor the offset
// touches the parameter itself: what is saved, shown and sent to the host stays the value the
// host and the user set, until the adapter sets a staged value at the end of the call.
class EngineParameter
{
public:
    EngineParameter (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId);

    // The parameter's index in the processor's list.
    int index() const noexcept { return parameter.getParameterIndex(); }

    // An offset to the normalised value; 0 ends the modulation. Any thread.
    void setOffset (double normalisedOffset) noexcept { offset.store (normalisedOffset, std::memory_order_relaxed); }

    // The engine reads the parameter as it will be once set to this normalised value, until
    // endStaging. Audio thread.
    void stageHostValue (float normalisedValue) noexcept;
    void endStaging() noexcept { staged = false; }

    // The value in the parameter's own units. Audio thread; inline, since every block of a call
    // split at its events reads every parameter again.
    float engineValue() const noexcept
    {
        const auto amount = offset.load (std::memory_order_relaxed);
        if (staged)
            return amount == 0.0 ? stagedRaw : modulatedValue (stagedNormalised, amount);
        return amount == 0.0 ? raw.load() : modulatedValue (parameter.getValue(), amount);
    }

private:
    // What the raw value holds once the parameter has been set to this normalised value.
    float rawAfterSetting (float normalisedValue) const noexcept;
    float modulatedValue (float normalisedBase, double amount) const noexcept;

    const juce::RangedAudioParameter& parameter;
    const std::atomic<float>& raw;
    // Relaxed: it travels alone, and the engine reads it once per block. In double, as the
    // host's amount comes: see engineValue.
    std::atomic<double> offset{0.0};
    static_assert (std::atomic<double>::is_always_lock_free, "the audio thread must not wait for the offset");

    // Audio thread only. The normalised value the parameter will report, and the raw value.
    bool staged = false;
    float stagedNormalised = 0.0f;
    float stagedRaw = 0.0f;
};
