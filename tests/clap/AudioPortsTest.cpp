/*
 * Tests the plug-in's audio ports through CLAP's audio-ports and configurable-audio-ports
 * extensions, on instances made by CorvaneHost. It checks the default of one stereo main port each
 * way, paired for in-place processing. It checks that the configuration extension answers under
 * both of its IDs. It checks that the layout switches between stereo and mono only as a matched
 * pair while inactive, and refuses apply while active. After each refusal the ports are read again
 * to confirm the layout was kept.
 */
#include "CorvaneHost.h"

#include "AudioPortList.h"
#include "PortConfigurator.h"

#include <gtest/gtest.h>

namespace
{
    using claphost::PortRequest;

    struct Layout
    {
        uint32_t inputChannels;
        uint32_t outputChannels;
    };

    std::ostream& operator<< (std::ostream& out, const Layout& layout)
    {
        return out << layout.inputChannels << " in / " << layout.outputChannels << " out";
    }

    // The channel counts the ports report, 0 for a missing port.
    Layout currentLayout (const claphost::HostedPlugin& plugin)
    {
        const claphost::AudioPortList ports (plugin);
        const auto inputs = ports.inputs();
        const auto outputs = ports.outputs();
        return {inputs.empty() ? 0u : inputs.front().channelCount, outputs.empty() ? 0u : outputs.front().channelCount};
    }

    std::vector<PortRequest> both (uint32_t inputChannels, const char* inputType, uint32_t outputChannels,
                                   const char* outputType)
    {
        // Each PortRequest is {isInput, port index, channel count, port type}, so this asks for
        // port 0 on both sides.
        return {{true, 0, inputChannels, inputType}, {false, 0, outputChannels, outputType}};
    }

    const std::vector<PortRequest> monoRequests = both (1, CLAP_PORT_MONO, 1, CLAP_PORT_MONO);
    const std::vector<PortRequest> stereoRequests = both (2, CLAP_PORT_STEREO, 2, CLAP_PORT_STEREO);

    struct RefusedCase
    {
        const char* what;
        std::vector<PortRequest> requests;
    };

    // Requests refused from either layout: mismatched sides, channel counts other than one or two
    // (with empty type strings), and ports past index 0. Every case names both sides, so none is
    // refused just for changing one side alone.
    const RefusedCase refusedCases[] = {
        {"mono in, stereo out", both (1, CLAP_PORT_MONO, 2, CLAP_PORT_STEREO)},
        {"stereo in, mono out", both (2, CLAP_PORT_STEREO, 1, CLAP_PORT_MONO)},
        {"six channels each way", both (6, "", 6, "")},
        {"three channels each way", both (3, "", 3, "")},
        {"no channels each way", both (0, "", 0, "")},
        {"a second input port", {{true, 1, 2, CLAP_PORT_STEREO}, {false, 0, 2, CLAP_PORT_STEREO}}},
        {"a second output port", {{true, 0, 2, CLAP_PORT_STEREO}, {false, 1, 2, CLAP_PORT_STEREO}}},
    };

    // Both canApply and apply must refuse every shared case, and the layout read back must still
    // be the kept one after each. Then halfChange, which changes only one side, is checked against
    // apply alone.
    void expectEveryRefusalKeeps (const claphost::HostedPlugin& plugin, const claphost::PortConfigurator& ports,
                                  Layout kept, const RefusedCase& halfChange)
    {
        for (const auto& refused : refusedCases)
        {
            EXPECT_FALSE (ports.canApply (refused.requests)) << refused.what << ": can_apply said yes";
            EXPECT_FALSE (ports.apply (refused.requests)) << refused.what << ": apply said yes";
            const auto after = currentLayout (plugin);
            EXPECT_TRUE (after.inputChannels == kept.inputChannels && after.outputChannels == kept.outputChannels)
                << refused.what << ": expected the layout to stay " << kept << ", got " << after;
        }

        EXPECT_FALSE (ports.apply (halfChange.requests)) << halfChange.what << ": apply said yes";
        const auto after = currentLayout (plugin);
        EXPECT_TRUE (after.inputChannels == kept.inputChannels && after.outputChannels == kept.outputChannels)
            << halfChange.what << ": expected the layout to stay " << kept << ", got " << after;
    }
} // namespace

TEST (AudioPorts, OneStereoMainPortEachWayPairedForInPlaceProcessing)
{
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const claphost::AudioPortList ports (*plugin);
    ASSERT_TRUE (ports.isAvailable());

    const auto inputs = ports.inputs();
    const auto outputs = ports.outputs();
    ASSERT_EQ (inputs.size(), 1u);
    ASSERT_EQ (outputs.size(), 1u);

    struct Expected
    {
        const claphost::AudioPortInfo& port;
        const char* name;
        clap_id pair;
    };
    for (const auto& [port, name, pair] :
         {Expected{inputs[0], "Input", outputs[0].id}, Expected{outputs[0], "Output", inputs[0].id}})
    {
        EXPECT_EQ (port.name, name);
        EXPECT_EQ (port.channelCount, 2u) << name;
        EXPECT_EQ (port.portType, CLAP_PORT_STEREO) << name;
        EXPECT_TRUE (port.flags & CLAP_AUDIO_PORT_IS_MAIN) << name << " is not flagged as the main port";
        // inPlacePair must name the other port's id, so the input points at the output and the
        // output at the input.
        EXPECT_EQ (port.inPlacePair, pair) << name << " is not paired with the other port";
    }
}

TEST (AudioPorts, ConfigurationExtensionAnswersUnderBothNames)
{
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    for (const auto* id : {CLAP_EXT_CONFIGURABLE_AUDIO_PORTS, CLAP_EXT_CONFIGURABLE_AUDIO_PORTS_COMPAT})
        EXPECT_TRUE (claphost::PortConfigurator (*plugin, id).isAvailable()) << id << " is not offered";
}

TEST (AudioPorts, SwitchesToMonoAndBackWhileInactiveAndRefusesEverythingElse)
{
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const claphost::PortConfigurator ports (*plugin, CLAP_EXT_CONFIGURABLE_AUDIO_PORTS);
    ASSERT_TRUE (ports.isAvailable());

    {
        SCOPED_TRACE ("from stereo");
        // Changing one side alone would leave mono facing stereo.
        expectEveryRefusalKeeps (*plugin, ports, {2, 2}, {"mono input alone", {{true, 0, 1, CLAP_PORT_MONO}}});
    }

    EXPECT_TRUE (ports.canApply (monoRequests));
    ASSERT_TRUE (ports.apply (monoRequests));
    // portInfo is built once and queried again after the switch back to stereo. The checks
    // therefore rely on inputs() and outputs() reading the ports at the time of the call.
    const claphost::AudioPortList portInfo (*plugin);
    for (const auto& port : {portInfo.inputs().at (0), portInfo.outputs().at (0)})
    {
        EXPECT_EQ (port.channelCount, 1u) << port.name;
        EXPECT_EQ (port.portType, CLAP_PORT_MONO) << port.name;
    }

    {
        SCOPED_TRACE ("from mono");
        expectEveryRefusalKeeps (*plugin, ports, {1, 1}, {"stereo output alone", {{false, 0, 2, CLAP_PORT_STEREO}}});
    }

    EXPECT_TRUE (ports.canApply (stereoRequests));
    ASSERT_TRUE (ports.apply (stereoRequests));
    for (const auto& port : {portInfo.inputs().at (0), portInfo.outputs().at (0)})
    {
        EXPECT_EQ (port.channelCount, 2u) << port.name;
        EXPECT_EQ (port.portType, CLAP_PORT_STEREO) << port.name;
    }
}

TEST (AudioPorts, RefusesAnyChangeWhileActive)
{
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const claphost::PortConfigurator ports (*plugin, CLAP_EXT_CONFIGURABLE_AUDIO_PORTS);
    // Only activate, with no startProcessing: being active alone must be enough to refuse a
    // change.
    ASSERT_TRUE (plugin->activate (48000.0, 1, 512));

    EXPECT_FALSE (ports.apply (monoRequests));
    const auto layout = currentLayout (*plugin);
    // The layout is read back as well as the refusal checked, so an apply that reported failure
    // but still changed the ports fails the test.
    EXPECT_TRUE (layout.inputChannels == 2 && layout.outputChannels == 2)
        << "expected 2 in / 2 out while active, got " << layout;
}
