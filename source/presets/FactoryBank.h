#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The presets that come with the plug-in, compiled in: starting points that show what the
// effect does. Each keeps its key for good: hosts store it in their projects and preset
// databases, and the programs of the JUCE formats are numbered in this order.
struct FactoryPreset
{
    const char* key;
    const char* name;
    const char* description;
    // Comma-separated, most telling first.
    const char* tags;

    // The parameters in their own units: the filter's position -1 ... +1, the percentages
    // as 0 ... 1, the delay-time step 0 ... 3 ("1/4", "1/8 D", "1/8", "1/16"), the output in dB.
    float filter;
    float resonance;
    float delay;
    int delayTime;
    float reverb;
    float output;
};

namespace FactoryBank
{
    const std::vector<FactoryPreset>& presets();

    // The preset with this key, or null.
    const FactoryPreset* find (const juce::String& key);

    // The preset as a saved state: the document a processor saves once it holds these values,
    // so loading it and saving again gives it back unchanged. Needs JUCE's message manager
    // (a processor's parameter tree); the metadata above needs nothing.
    juce::MemoryBlock stateOf (const FactoryPreset& preset);
} // namespace FactoryBank
