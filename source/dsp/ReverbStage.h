#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// The engine's reverb. It computes exactly what juce::Reverb computes, float operation for
// float operation: the same eight combs and four all-passes per channel tuned to the sample
// rate, the same settings mapping with 10 ms ramps, the same denormal guard, so the plug-in
// sounds as it always did. It is organised for speed instead: no integer division per sample.
class ReverbStage
{
public:
    using Parameters = juce::Reverb::Parameters;

    ReverbStage();

    const Parameters& getParameters() const noexcept { return parameters; }
    // New settings are reached over 10 ms.
    void setParameters (const Parameters& newParameters);

    // Sizes and clears the lines; allocates, so not on the audio thread.
    void setSampleRate (double sampleRate);
    // Clears the lines; the settings' ramps go on.
    void reset() noexcept;

    void processStereo (float* left, float* right, int numSamples) noexcept;
    // Runs the left channel's lines only; the right channel's wait where they are.
    void processMono (float* samples, int numSamples) noexcept;

private:
    // A feedback comb with a damping low-pass in its loop.
    class Comb
    {
    public:
        void setLength (int samples);
        void clear() noexcept;

        float process (float input, float damp, float feedback) noexcept
        {
            const auto output = line[position];
            last = output * (1.0f - damp) + last * damp;
            last = withoutDenormals (last);
            line[position] = withoutDenormals (input + last * feedback);
            if (++position == static_cast<int> (line.size()))
                position = 0;
            return output;
        }

    private:
        std::vector<float> line;
        int position = 0;
        float last = 0.0f;
    };

    // A Schroeder all-pass with a gain of one half.
    class AllPass
    {
    public:
        void setLength (int samples);
        void clear() noexcept;

        float process (float input) noexcept
        {
            const auto delayed = line[position];
            line[position] = withoutDenormals (input + delayed * 0.5f);
            if (++position == static_cast<int> (line.size()))
                position = 0;
            return delayed - input;
        }

    private:
        std::vector<float> line;
        int position = 0;
    };

    // Adding and removing 0.1 rounds anything below about 3.7e-9 to zero, so a decaying loop
    // ends at 0 rather than in denormals. It also rounds every value to the precision of a
    // number near 0.1 (steps of 2^-27 for small ones), which is part of the sound.
    static float withoutDenormals (float x) noexcept { return (x + 0.1f) - 0.1f; }

    void updateDamping();
    float processChannel (int channel, float input, float damp, float feedback) noexcept;

    static constexpr int numCombs = 8;
    static constexpr int numAllPasses = 4;

    Parameters parameters;
    float inputGain = 0.0f;
    juce::SmoothedValue<float> damping, feedback, dryGain, wetGain1, wetGain2;

    Comb combs[2][numCombs];
    AllPass allPasses[2][numAllPasses];
};
