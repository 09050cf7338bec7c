#pragma once

#include <ClapMissingDeclarations.h>

#include <clap/ext/audio-ports.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace clap_adapter
{
    // Shows the processor's main buses to the host as one input and one output port,
    // always in their current layout, and lets the host switch them to another layout
    // the processor accepts. Main thread only.
    class AudioPorts
    {
    public:
        explicit AudioPorts (juce::AudioProcessor& processorToShow) : processor (processorToShow) {}

        uint32_t count (bool isInput) const;
        bool get (uint32_t index, bool isInput, clap_audio_port_info_t& info) const;

        // The caller refuses both while the plug-in is active.
        bool canApply (const clap_audio_port_configuration_request_t* requests, uint32_t requestCount) const;
        bool apply (const clap_audio_port_configuration_request_t* requests, uint32_t requestCount);

    private:
        // The current layout with the requests applied, if the processor supports it.
        std::optional<juce::AudioProcessor::BusesLayout>
        requestedLayout (const clap_audio_port_configuration_request_t* requests, uint32_t requestCount) const;

        int mainChannels (bool isInput) const;

        juce::AudioProcessor& processor;
    };
} // namespace clap_adapter
