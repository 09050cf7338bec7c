#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The reverb's settings turned into what its filters use, sample by sample: the combs' damping
// and feedback, the input gain, the wet and dry gains. The mapping and the 10 ms ramps are
// juce::Reverb's, so the values are bit for bit the ones it uses.
class ReverbControls
{
public:
    using Parameters = juce::Reverb::Parameters;

    // The most samples one call for values takes.
    static constexpr int maxValues = 128;

    ReverbControls();

    const Parameters& parameters() const noexcept { return settings; }
    // Ramps to the new settings; the input gain changes at once.
    void set (const Parameters& newSettings);
    // The ramps' length in samples follows the rate; a ramp under way ends at once.
    void setSampleRate (double sampleRate);

    float inputGain() const noexcept { return gain; }

    // The next n samples (at most maxValues) of each value, valid until the next call.
    struct LoopValues
    {
        // The combs' damping d, 1 - d, and their feedback.
        const float* damping;
        const float* undamped;
        const float* feedback;
    };
    LoopValues nextLoopValues (int n) noexcept;

    struct Gains
    {
        const float* dry;
        const float* wet;
        // Null for a mono reverb, which has no other side to mix in: that ramp then waits.
        const float* wetOtherSide;
    };
    Gains nextGains (int n, bool withOtherSide) noexcept;

private:
    // A ramp and the buffer its next values go to.
    class RampedValues
    {
    public:
        juce::SmoothedValue<float>& ramp() noexcept { return smoother; }
        // Called whenever the ramp's target may have moved without a ramp towards it.
        void forgetTarget() noexcept { holdsTarget = false; }
        // How many values from the first on the last next() wrote.
        int refreshed() const noexcept { return newValues; }
        const float* next (int n) noexcept;

    private:
        juce::SmoothedValue<float> smoother;
        float values[maxValues] = {};
        // The buffer holds the target in every sample and the ramp rests there: the blocks of a
        // host's short calls then need no new values.
        bool holdsTarget = false;
        int newValues = 0;
    };

    void forgetTargets() noexcept;

    Parameters settings;
    float gain = 0.0f;
    RampedValues damping, feedback, dryGain, wetGain, wetGainOtherSide;
    float undamped[maxValues] = {};
};
