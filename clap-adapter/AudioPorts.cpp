/*
 * Presents the processor's first input bus and first output bus to a CLAP host as at most one port
 * each, and turns CLAP port-configuration requests into a JUCE bus layout. count() and get() read
 * bus 0 through mainChannels(). canApply() and apply() both go through requestedLayout(), which
 * starts from the current layout, replaces bus 0 as each request asks, and then has the processor
 * check the result. Because of that, a check and an apply of the same requests agree unless
 * setBusesLayout itself refuses. Only mono and stereo map to a CLAP port type.
 */
#include "AudioPorts.h"

#include <cstring>

namespace clap_adapter
{
    namespace
    {
        // Port ids differ between the directions, so a host that keeps all ports in
        // one table can't mix them up.
        constexpr clap_id inputPortId = 0;
        // in_place_pair in get() names the opposite direction by these two ids.
        constexpr clap_id outputPortId = 1;

        // Any other layout gets a null port type, which CLAP reads as an unspecified type.
        const char* portTypeOf (const juce::AudioChannelSet& channels)
        {
            if (channels == juce::AudioChannelSet::mono())
                return CLAP_PORT_MONO;
            if (channels == juce::AudioChannelSet::stereo())
                return CLAP_PORT_STEREO;
            return nullptr;
        }

        // A request with a null or empty type matches any expected type. Otherwise the two strings
        // must be equal.
        bool typeIs (const char* portType, const char* expected)
        {
            return portType == nullptr || *portType == '\0' || std::strcmp (portType, expected) == 0;
        }

        // The disabled set where the request names nothing we can ask the processor for.
        juce::AudioChannelSet channelSetFor (const clap_audio_port_configuration_request_t& request)
        {
            // For example, channel_count 2 with a null type gives stereo, but channel_count 2
            // typed CLAP_PORT_MONO gives the disabled set, and that request is refused.
            if (request.channel_count == 1 && typeIs (request.port_type, CLAP_PORT_MONO))
                return juce::AudioChannelSet::mono();
            if (request.channel_count == 2 && typeIs (request.port_type, CLAP_PORT_STEREO))
                return juce::AudioChannelSet::stereo();
            return juce::AudioChannelSet::disabled();
        }
    } // namespace

    // Only bus 0 counts. A processor with no bus in this direction reports 0 channels.
    int AudioPorts::mainChannels (bool isInput) const
    {
        const auto* bus = processor.getBus (isInput, 0);
        return bus != nullptr ? bus->getNumberOfChannels() : 0;
    }

    // A missing bus or a disabled one with zero channels is reported as no port, so the count is
    // always 0 or 1.
    uint32_t AudioPorts::count (bool isInput) const { return mainChannels (isInput) > 0 ? 1 : 0; }

    bool AudioPorts::get (uint32_t index, bool isInput, clap_audio_port_info_t& info) const
    {
        // This guard makes the dereference below valid: count() is 1 only when bus 0 exists.
        if (index >= count (isInput))
            return false;

        const auto& bus = *processor.getBus (isInput, 0);
        const auto channels = bus.getCurrentLayout();

        info = {};
        info.id = isInput ? inputPortId : outputPortId;
        // copyToUTF8 writes no more than the buffer's size, so a long bus name is cut short.
        bus.getName().copyToUTF8 (info.name, sizeof (info.name));
        info.flags = CLAP_AUDIO_PORT_IS_MAIN;
        info.channel_count = static_cast<uint32_t> (channels.size());
        info.port_type = portTypeOf (channels);
        // The host may hand the same buffer in and out when both sides match.
        const auto inPlace = mainChannels (true) == mainChannels (false);
        info.in_place_pair = inPlace ? (isInput ? outputPortId : inputPortId) : CLAP_INVALID_ID;
        return true;
    }

    std::optional<juce::AudioProcessor::BusesLayout>
    AudioPorts::requestedLayout (const clap_audio_port_configuration_request_t* requests, uint32_t requestCount) const
    {
        // A null array with a count of zero is an empty request, and the current layout is then
        // checked as it stands.
        if (requests == nullptr && requestCount > 0)
            return std::nullopt;

        auto layout = processor.getBusesLayout();
        for (uint32_t i = 0; i < requestCount; ++i)
        {
            const auto& request = requests[i];
            auto& buses = request.is_input ? layout.inputBuses : layout.outputBuses;
            const auto channels = channelSetFor (request);
            // A request for any port index other than 0, for a direction with no bus, or for a set
            // other than mono or stereo refuses the whole batch. A later request for the same
            // direction overwrites an earlier one.
            if (request.port_index != 0 || buses.isEmpty() || channels.isDisabled())
                return std::nullopt;

            buses.getReference (0) = channels;
        }

        // Support is checked once, on the combined layout, so an input and an output change are
        // judged together.
        if (!processor.checkBusesLayoutSupported (layout))
            return std::nullopt;
        return layout;
    }

    bool AudioPorts::canApply (const clap_audio_port_configuration_request_t* requests, uint32_t requestCount) const
    {
        return requestedLayout (requests, requestCount).has_value();
    }

    bool AudioPorts::apply (const clap_audio_port_configuration_request_t* requests, uint32_t requestCount)
    {
        const auto layout = requestedLayout (requests, requestCount);
        // setBusesLayout can still refuse a layout that passed the check, and apply() then returns
        // false.
        return layout.has_value() && processor.setBusesLayout (*layout);
    }
} // namespace clap_adapter
