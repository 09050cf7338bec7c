/*
 * Helpers for driving the processor as a host would. setParameter, and apply through it, move
 * parameters by raw value. process cuts a span into consecutive host blocks that share the
 * caller's arrays, so audio is processed in place. The generators give repeatable test signals,
 * and sineAmplitude measures one sinusoid by a least-squares fit.
 */
#include "EngineHarness.h"

#include <algorithm>
#include <cmath>

namespace EngineHarness
{
    void setParameter (CorvaneProcessor& processor, const juce::String& id, float rawValue)
    {
        // Comparing raw values avoids a normalised round trip when nothing changes, so a parameter
        // already at its target keeps its exact value.
        if (rawParameter (processor, id) == rawValue)
            return;
        auto* parameter = processor.parameters.getParameter (id);
        // The raw value is mapped into the parameter's 0 to 1 range before it is sent, the way a
        // host would send it.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (rawValue));
    }

    void apply (CorvaneProcessor& processor, const Settings& settings)
    {
        setParameter (processor, "filter", settings.filter);
        setParameter (processor, "resonance", settings.resonance);
        setParameter (processor, "delay", settings.delay);
        // The division index is stored as a float raw value.
        setParameter (processor, "delayTime", static_cast<float> (settings.delayTime));
        setParameter (processor, "reverb", settings.reverb);
        setParameter (processor, "output", settings.output);
    }

    float rawParameter (CorvaneProcessor& processor, const juce::String& id)
    {
        return processor.parameters.getRawParameterValue (id)->load();
    }

    void useMonoLayout (CorvaneProcessor& processor)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::mono());
        layout.outputBuses.add (juce::AudioChannelSet::mono());
        processor.setBusesLayout (layout);
    }

    void process (CorvaneProcessor& processor, float* left, float* right, int numSamples, int blockSize)
    {
        juce::MidiBuffer midi;
        for (int start = 0; start < numSamples; start += blockSize)
        {
            // With a null right the second slot is unused, because the buffer below is given one
            // channel.
            float* channels[] = {left + start, right != nullptr ? right + start : nullptr};
            // The buffer refers to the caller's arrays instead of copying them. The last block may
            // be shorter: 1300 samples in blocks of 512 run as 512, 512 and 276.
            juce::AudioBuffer<float> block (channels, right != nullptr ? 2 : 1,
                                            std::min (blockSize, numSamples - start));
            processor.processBlock (block, midi);
        }
    }

    void process (CorvaneProcessor& processor, Stereo& audio, int blockSize)
    {
        process (processor, audio.left.data(), audio.right.data(), audio.size(), blockSize);
    }

    std::vector<float> noise (size_t numSamples, float amplitude, int seed)
    {
        juce::Random random (seed);
        std::vector<float> signal (numSamples);
        // nextFloat is in [0, 1), so each sample falls in [-amplitude, +amplitude).
        for (auto& sample : signal)
            sample = amplitude * (2.0f * random.nextFloat() - 1.0f);
        return signal;
    }

    std::vector<float> sine (size_t numSamples, double frequency, double sampleRate, float amplitude)
    {
        std::vector<float> signal (numSamples);
        // The phase advances by this per sample and is 0 at sample 0.
        const auto step = 2.0 * juce::MathConstants<double>::pi * frequency / sampleRate;
        for (size_t n = 0; n < numSamples; ++n)
            signal[n] = static_cast<float> (amplitude * std::sin (step * static_cast<double> (n)));
        return signal;
    }

    double sineAmplitude (const std::vector<float>& signal, size_t first, double frequency, double sampleRate)
    {
        const auto step = 2.0 * juce::MathConstants<double>::pi * frequency / sampleRate;
        // These sums form the 2×2 normal equations for the best fit a·sin + b·cos.
        double ss = 0, sc = 0, cc = 0, ys = 0, yc = 0;
        for (auto n = first; n < signal.size(); ++n)
        {
            const auto s = std::sin (step * static_cast<double> (n));
            const auto c = std::cos (step * static_cast<double> (n));
            ss += s * s;
            sc += s * c;
            cc += c * c;
            ys += signal[n] * s;
            yc += signal[n] * c;
        }
        // Cramer's rule solves those equations. If first is at or past the end, every sum stays 0
        // and the result is NaN.
        const auto determinant = ss * cc - sc * sc;
        const auto a = (ys * cc - yc * sc) / determinant;
        const auto b = (yc * ss - ys * sc) / determinant;
        // a·sin + b·cos is a sinusoid of amplitude √(a² + b²), whatever its phase.
        return std::hypot (a, b);
    }

    // A gain of 0.5 gives about −6.02 dB.
    double toDecibels (double gain) { return 20.0 * std::log10 (gain); }
} // namespace EngineHarness
