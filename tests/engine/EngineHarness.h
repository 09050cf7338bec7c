#pragma once

#include "dsp/BipolarFilter.h"
#include "dsp/PingPongDelay.h"
#include "PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>
#include <vector>

// Drives a CorvaneProcessor the way a host does: parameters through the tree,
// the tempo through a play head, audio in blocks of a chosen size.
namespace EngineHarness
{
    // A host transport that reports a fixed tempo, or a position without one.
    class FixedTempoPlayHead : public juce::AudioPlayHead
    {
    public:
        explicit FixedTempoPlayHead (std::optional<double> tempo = std::nullopt) : bpm (tempo) {}

        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            if (bpm.has_value())
                info.setBpm (*bpm);
            return info;
        }

        std::optional<double> bpm;
    };

    // Raw values of the six parameters; the defaults keep every stage quiet
    // except the filter's resonance, which stays at 0 so responses are plain.
    struct Settings
    {
        float filter = 0.0f;
        float resonance = 0.0f;
        float delay = 0.0f;
        int delayTime = 1;
        float reverb = 0.0f;
        float output = 0.0f;
    };

    // Sets a parameter as the host does, from its raw value. A parameter already
    // holding that raw value is left alone, so "output" stays at exactly 0 dB.
    void setParameter (CorvaneProcessor& processor, const juce::String& id, float rawValue);
    void apply (CorvaneProcessor& processor, const Settings& settings);
    float rawParameter (CorvaneProcessor& processor, const juce::String& id);

    void useMonoLayout (CorvaneProcessor& processor);

    // Processes the channels in place in consecutive host blocks of blockSize
    // samples; right is null for a mono layout.
    void process (CorvaneProcessor& processor, float* left, float* right, int numSamples, int blockSize);

    struct Stereo
    {
        std::vector<float> left, right;

        explicit Stereo (size_t numSamples = 0) : left (numSamples), right (numSamples) {}
        int size() const { return static_cast<int> (left.size()); }
    };

    void process (CorvaneProcessor& processor, Stereo& audio, int blockSize);

    // Uniform noise in -amplitude ... +amplitude, the same sequence for a given seed.
    std::vector<float> noise (size_t numSamples, float amplitude, int seed);
    std::vector<float> sine (size_t numSamples, double frequency, double sampleRate, float amplitude);

    // Amplitude of the sinusoid at `frequency` in signal[first ...), found by a
    // least-squares fit of a sine and a cosine over the rest of the signal.
    double sineAmplitude (const std::vector<float>& signal, size_t first, double frequency, double sampleRate);

    // The values JUCE's linear smoother, which the engine's ramps use, yields at
    // successive samples when sent from `from` towards `to` with a ramp of `steps`.
    template <typename Value> std::vector<Value> linearRamp (Value from, Value to, int steps, size_t count)
    {
        juce::SmoothedValue<Value, juce::ValueSmoothingTypes::Linear> smoother;
        smoother.reset (steps);
        smoother.setCurrentAndTargetValue (from);
        smoother.setTargetValue (to);
        std::vector<Value> values (count);
        for (auto& value : values)
            value = smoother.getNextValue();
        return values;
    }

    double toDecibels (double gain);
    // The DSP classes step both channel slots as one frame; tests read them per channel.
    struct Taps
    {
        float left = 0.0f, right = 0.0f;
    };

    inline Taps step (PingPongDelay& delay, float inLeft, float inRight, float amount, float delaySamples)
    {
        const auto taps = delay.process (StereoFrame{inLeft, inRight}, amount, delaySamples);
        return {taps[0], taps[1]};
    }

    inline void filterInPlace (BipolarFilter& filter, float& left, float& right)
    {
        const auto frame = filter.process (StereoFrame{left, right});
        left = frame[0];
        right = frame[1];
    }
} // namespace EngineHarness
