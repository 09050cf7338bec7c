// CorvaneProcessor's saved-state reader on arbitrary bytes: whatever it is given, every
// parameter ends within its range, a refused document leaves the settings as they were, and
// an accepted one saves, loads and saves again to the same bytes.

#include "FuzzCheck.h"
#include "PluginProcessor.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace
{
    bool isWithin (float value, float low, float high)
    {
        return std::isfinite (value) && value >= low && value <= high;
    }

    void requireParametersInRange (CorvaneProcessor& processor)
    {
        for (auto* parameter : processor.getParameters())
        {
            const auto normalised = parameter->getValue();
            fuzzRequire (isWithin (normalised, 0.0f, 1.0f), "every normalised parameter value is finite and in 0...1");

            const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            fuzzRequire (ranged != nullptr, "every parameter has a range");
            const auto& range = ranged->getNormalisableRange();
            const auto raw = processor.parameters.getRawParameterValue (ranged->getParameterID())->load();
            fuzzRequire (isWithin (raw, range.start, range.end),
                         "every raw parameter value is finite and in its range");
        }
    }

    juce::MemoryBlock savedState (CorvaneProcessor& processor)
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        return state;
    }

    juce::String documentText (const juce::MemoryBlock& state)
    {
        const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
        return xml != nullptr ? xml->toString() : juce::String ("(no XML)");
    }

    // A fresh processor's state: what any refused document must leave behind.
    const juce::MemoryBlock& defaultState()
    {
        static const juce::MemoryBlock state = []
        {
            CorvaneProcessor fresh;
            return savedState (fresh);
        }();
        return state;
    }
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The value tree's timers and listeners need JUCE's message manager. It stays up for the
    // process: bringing JUCE up and down per input would cost more than the input itself.
    juce::initialiseJuce_GUI();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t> (std::numeric_limits<int>::max()))
        return -1;
    const auto length = static_cast<int> (size);

    CorvaneProcessor processor;
    const auto accepted = processor.setStateInformationChecked (data, length);
    requireParametersInRange (processor);

    const auto firstSave = savedState (processor);
    if (!accepted)
    {
        fuzzRequire (firstSave == defaultState(), "a refused document leaves every setting as it was");
        return 0;
    }

    CorvaneProcessor reloaded;
    fuzzRequire (reloaded.setStateInformationChecked (firstSave.getData(), static_cast<int> (firstSave.getSize())),
                 "a saved state is accepted");
    requireParametersInRange (reloaded);
    const auto secondSave = savedState (reloaded);
    if (secondSave != firstSave)
    {
        // The two documents are what a developer needs to see; the input alone hides them.
        std::fprintf (stderr, "first save:\n%s\nsecond save:\n%s\n", documentText (firstSave).toRawUTF8(),
                      documentText (secondSave).toRawUTF8());
        fuzzRequire (false, "an accepted document saves, loads and saves again unchanged");
    }
    return 0;
}
