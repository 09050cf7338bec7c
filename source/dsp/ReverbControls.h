#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The reverb's settings turned into what its filters use, sample by sample: the combs' damping
// and feedback, the input gain, the wet and dry gains. The mapping and the 10 ms ramps are
// juce::Reverb's, so the values are bit for bit the ones it uses.
class ReverbControls
{
public:
    using Parameters = juce::Reverb::Parameters;

    ReverbControls();

    const Parameters& parameters() const noexcept { return settings; }
    // Ramps to the new settings; the input gain changes at once.
    void set (const Parameters& newSettings);
    // The ramps' length in samples follows the rate; a ramp under way ends at once.
    void setSampleRate (double sampleRate);

    float inputGain() const noexcept { return gain; }

    // The next n samples of the combs' damping d, of 1 - d and of their feedback.
    void nextLoopValues (float* damping, float* undamped, float* feedback, int n) noexcept;
    // The next n samples of the gains; wetOtherSide may be null, for a mono reverb, which has
    // no other side to mix in: that ramp then waits.
    void nextGains (float* dry, float* wet, float* wetOtherSide, int n) noexcept;

private:
    using Ramp = juce::SmoothedValue<float>;

    static void next (Ramp& ramp, float* values, int n) noexcept;

    Parameters settings;
    float gain = 0.0f;
    Ramp damping, feedback, dryGain, wetGain, wetGainOtherSide;
};
