#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <memory>
#include <vector>

// The built Corvane.vst3 in JUCE's VST3 host, and the VST3 component's own state inside the
// state JUCE's host keeps.
namespace Vst3Hosting
{
    // Null, with the test failed, when JUCE's host finds or makes no instance.
    std::unique_ptr<juce::AudioPluginInstance> createVst3();

    // JUCE's VST3 host keeps the component's state, base64 under "IComponent", in a document of its own.
    std::vector<uint8_t> componentState (juce::AudioPluginInstance& plugin);
    void loadComponentState (juce::AudioPluginInstance& plugin, const std::vector<uint8_t>& bytes);
} // namespace Vst3Hosting
