#pragma once

#include "ParameterPort.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lv2_adapter
{
    // The plug-in's LV2 ports, by index, as the bundle's description lists them and as the
    // instance and its UI address them: the main input bus's channels as audio inputs, the
    // main output bus's as audio outputs (each in its default layout: an LV2 plug-in has one
    // fixed set of ports), one control input per parameter in the processor's order, the
    // latency output, and an optional atom input on which the host sends its transport
    // (tempo, position), which the processor reads through its play head.
    class PortLayout
    {
    public:
        explicit PortLayout (juce::AudioProcessor& processor);

        enum class Kind
        {
            audioInput,
            audioOutput,
            parameter,
            latency,
            transport,
        };

        struct Port
        {
            Kind kind;
            // The channel of an audio port, the parameter of a parameter port.
            uint32_t number;
        };

        uint32_t size() const noexcept { return static_cast<uint32_t> (ports.size()); }
        const Port& operator[] (uint32_t index) const noexcept { return ports[index]; }

        uint32_t audioInputs() const noexcept { return inputChannels; }
        uint32_t audioOutputs() const noexcept { return outputChannels; }
        const std::vector<ParameterPort>& parameters() const noexcept { return parameterPorts; }

        uint32_t firstParameterIndex() const noexcept { return inputChannels + outputChannels; }
        uint32_t latencyIndex() const noexcept { return firstParameterIndex() + parameterCount(); }
        uint32_t transportIndex() const noexcept { return latencyIndex() + 1; }
        uint32_t parameterCount() const noexcept { return static_cast<uint32_t> (parameterPorts.size()); }

        // The parameter port at a port index, or null.
        const ParameterPort* parameterAt (uint32_t portIndex) const noexcept;

        // The symbols of the audio ports ("in_1" …, "out_1" …).
        static std::string audioSymbol (Kind kind, uint32_t channel);

        // The symbols of the main buses' port groups. LV2 keeps a group's symbol apart from every
        // port's: hosts may name a port by either.
        static std::string groupSymbol (bool isInput);

        // Whether every port and port group got a symbol of its own: ports are found by symbol.
        bool symbolsAreUnique() const;

    private:
        uint32_t inputChannels = 0;
        uint32_t outputChannels = 0;
        std::vector<ParameterPort> parameterPorts;
        std::vector<Port> ports;
    };
} // namespace lv2_adapter
