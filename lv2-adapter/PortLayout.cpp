/*
 * Builds the port list from the processor once, in a fixed order: audio inputs, audio outputs, one
 * control per parameter, then latency and transport. Every port index follows from the channel and
 * parameter counts in that order, which the header's index functions rely on. symbolsAreUnique
 * checks that the symbols these ports are described with do not collide.
 */
#include "PortLayout.h"

#include <set>

namespace lv2_adapter
{
    namespace
    {
        // Only bus 0 counts, in its default layout; a processor without that bus gets no audio
        // ports in that direction.
        uint32_t defaultChannels (juce::AudioProcessor& processor, bool isInput)
        {
            const auto* bus = processor.getBus (isInput, 0);
            return bus != nullptr ? static_cast<uint32_t> (bus->getDefaultLayout().size()) : 0;
        }
    } // namespace

    PortLayout::PortLayout (juce::AudioProcessor& processor)
        : inputChannels (defaultChannels (processor, true)), outputChannels (defaultChannels (processor, false))
    {
        for (auto* parameter : processor.getParameters())
            parameterPorts.emplace_back (*parameter);

        // Example: a stereo effect with three parameters gets inputs 0–1, outputs 2–3, parameters
        // 4–6, latency 7 and transport 8.
        for (uint32_t channel = 0; channel < inputChannels; ++channel)
            ports.push_back ({Kind::audioInput, channel});
        for (uint32_t channel = 0; channel < outputChannels; ++channel)
            ports.push_back ({Kind::audioOutput, channel});
        for (uint32_t parameter = 0; parameter < parameterCount(); ++parameter)
            ports.push_back ({Kind::parameter, parameter});
        ports.push_back ({Kind::latency, 0});
        ports.push_back ({Kind::transport, 0});
    }

    const ParameterPort* PortLayout::parameterAt (uint32_t portIndex) const noexcept
    {
        // Audio, latency, transport and out-of-range indices all give null.
        if (portIndex < firstParameterIndex() || portIndex >= latencyIndex())
            return nullptr;
        return &parameterPorts[portIndex - firstParameterIndex()];
    }

    std::string PortLayout::audioSymbol (Kind kind, uint32_t channel)
    {
        return (kind == Kind::audioInput ? "in_" : "out_") + std::to_string (channel + 1);
    }

    std::string PortLayout::groupSymbol (bool isInput) { return isInput ? "main_input" : "main_output"; }

    bool PortLayout::symbolsAreUnique() const
    {
        // The fixed symbols go in first. A parameter symbol that repeats one of them, or another
        // parameter's symbol, adds nothing to the set, so the final size comes out short.
        std::set<std::string> symbols{"latency", "transport", groupSymbol (true), groupSymbol (false)};
        for (uint32_t channel = 0; channel < inputChannels; ++channel)
            symbols.insert (audioSymbol (Kind::audioInput, channel));
        for (uint32_t channel = 0; channel < outputChannels; ++channel)
            symbols.insert (audioSymbol (Kind::audioOutput, channel));
        const auto fixedPorts = symbols.size();
        for (const auto& parameter : parameterPorts)
            symbols.insert (parameter.symbol());
        return symbols.size() == fixedPorts + parameterPorts.size();
    }
} // namespace lv2_adapter
