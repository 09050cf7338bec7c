#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// A float parameter as the engine reads it: the tree's raw value, moved while a host modulates
// it by the host's offset (format_core::ParameterModulation). The offset reaches the engine
// only: the parameter keeps its own value, so what is saved, shown and sent to the host stays
// the value the host and the user set.
class ModulatedParameter
{
public:
    ModulatedParameter (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId);

    // The parameter's index in the processor's list.
    int index() const noexcept { return parameter.getParameterIndex(); }

    // An offset to the normalised value; 0 ends the modulation. Any thread.
    void setOffset (double normalisedOffset) noexcept { offset.store (normalisedOffset, std::memory_order_relaxed); }

    // The value in the parameter's own units. Audio thread; inline, since every block of a call
    // split at its events reads every parameter again.
    float engineValue() const noexcept
    {
        const auto amount = offset.load (std::memory_order_relaxed);
        return amount == 0.0 ? raw.load() : modulatedValue (amount);
    }

private:
    float modulatedValue (double amount) const noexcept;

    const juce::RangedAudioParameter& parameter;
    const std::atomic<float>& raw;
    // Relaxed: it travels alone, and the engine reads it once per block. In double, as the
    // host's amount comes: see engineValue.
    std::atomic<double> offset{0.0};
    static_assert (std::atomic<double>::is_always_lock_free, "the audio thread must not wait for the offset");
};
