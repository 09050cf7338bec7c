#include "CorvaneHost.h"

#include "AudioPortList.h"
#include <ClapMissingDeclarations.h>

#include <clap/ext/audio-ports.h>
#include <clap/ext/latency.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

// Hosts find extensions by their id text and read the structs behind them by the layout the
// CLAP 1.2 headers give. Both are written out here by hand, from the published ids and struct
// definitions, so that a slip in our own declarations can't agree with itself.
namespace
{
    struct ExtensionRow
    {
        const char* id;
        bool offered;
    };

    const ExtensionRow extensionRows[] = {
        {"clap.params", true},
        {"clap.audio-ports", true},
        {"clap.state", true},
        {"clap.latency", true},
        {"clap.tail", true},
        {"clap.configurable-audio-ports/1", true},
        {"clap.configurable-audio-ports.draft1", true},
        {"clap.configurable-audio-ports", false},
        {"clap.note-ports", false},
        {"clap.log", false},
    };

    struct DeclarationRow
    {
        const char* name;
        const char* declared;
        const char* official;
    };

    const DeclarationRow declarationRows[] = {
        {"CLAP_EXT_TAIL", CLAP_EXT_TAIL, "clap.tail"},
        {"CLAP_EXT_LOG", CLAP_EXT_LOG, "clap.log"},
        {"CLAP_EXT_CONFIGURABLE_AUDIO_PORTS", CLAP_EXT_CONFIGURABLE_AUDIO_PORTS, "clap.configurable-audio-ports/1"},
        {"CLAP_EXT_CONFIGURABLE_AUDIO_PORTS_COMPAT", CLAP_EXT_CONFIGURABLE_AUDIO_PORTS_COMPAT,
         "clap.configurable-audio-ports.draft1"},
        {"CLAP_EXT_PARAMS", CLAP_EXT_PARAMS, "clap.params"},
        {"CLAP_EXT_AUDIO_PORTS", CLAP_EXT_AUDIO_PORTS, "clap.audio-ports"},
        {"CLAP_EXT_STATE", CLAP_EXT_STATE, "clap.state"},
        {"CLAP_EXT_LATENCY", CLAP_EXT_LATENCY, "clap.latency"},
    };

    // The CLAP 1.2 structs as a host built against those headers sees them.
    struct HostPortRequest
    {
        bool is_input;
        uint32_t port_index;
        uint32_t channel_count;
        const char* port_type;
        const void* port_details;
    };

    struct HostConfigurableAudioPorts
    {
        bool (*can_apply_configuration) (const clap_plugin_t* plugin, const HostPortRequest* requests,
                                         uint32_t request_count);
        bool (*apply_configuration) (const clap_plugin_t* plugin, const HostPortRequest* requests,
                                     uint32_t request_count);
    };

    struct HostTail
    {
        uint32_t (*get) (const clap_plugin_t* plugin);
    };

    struct Channels
    {
        uint32_t in;
        uint32_t out;

        bool operator== (const Channels& other) const { return in == other.in && out == other.out; }
    };

    std::ostream& operator<< (std::ostream& out, const Channels& channels)
    {
        return out << channels.in << " in / " << channels.out << " out";
    }

    Channels channelsOf (const claphost::HostedPlugin& plugin)
    {
        const claphost::AudioPortList ports (plugin);
        const auto inputs = ports.inputs();
        const auto outputs = ports.outputs();
        return {inputs.empty() ? 0u : inputs.front().channelCount, outputs.empty() ? 0u : outputs.front().channelCount};
    }
} // namespace

TEST (ExtensionId, ThePluginAnswersTheOfficialIds)
{
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const auto* clapPlugin = plugin->clapPlugin();

    for (const auto& row : extensionRows)
    {
        const auto* extension = clapPlugin->get_extension (clapPlugin, row.id);
        EXPECT_EQ (extension != nullptr, row.offered)
            << "\"" << row.id << "\": expected " << (row.offered ? "an extension" : "null") << ", got "
            << (extension != nullptr ? "an extension" : "null");
    }
}

TEST (ExtensionId, OurDeclarationsSpellTheOfficialIds)
{
    for (const auto& row : declarationRows)
        EXPECT_EQ (std::string (row.declared), row.official) << row.name;

    const auto version = clap_adapter::implementedClapVersion;
    EXPECT_EQ ((std::to_string (version.major) + "." + std::to_string (version.minor) + "." +
                std::to_string (version.revision)),
               "1.2.7")
        << "implementedClapVersion";
}

TEST (ExtensionId, OurStructsHaveTheOfficialLayout)
{
    using Request = clap_audio_port_configuration_request_t;
    using Ports = clap_plugin_configurable_audio_ports_t;
    struct Row
    {
        const char* what;
        size_t ours;
        size_t official;
    };
    const Row rows[] = {
        {"sizeof request", sizeof (Request), sizeof (HostPortRequest)},
        {"offsetof is_input", offsetof (Request, is_input), offsetof (HostPortRequest, is_input)},
        {"offsetof port_index", offsetof (Request, port_index), offsetof (HostPortRequest, port_index)},
        {"offsetof channel_count", offsetof (Request, channel_count), offsetof (HostPortRequest, channel_count)},
        {"offsetof port_type", offsetof (Request, port_type), offsetof (HostPortRequest, port_type)},
        {"offsetof port_details", offsetof (Request, port_details), offsetof (HostPortRequest, port_details)},
        {"sizeof configurable ports", sizeof (Ports), sizeof (HostConfigurableAudioPorts)},
        {"offsetof can_apply_configuration", offsetof (Ports, can_apply_configuration),
         offsetof (HostConfigurableAudioPorts, can_apply_configuration)},
        {"offsetof apply_configuration", offsetof (Ports, apply_configuration),
         offsetof (HostConfigurableAudioPorts, apply_configuration)},
        {"sizeof tail", sizeof (clap_plugin_tail_t), sizeof (HostTail)},
        {"offsetof tail get", offsetof (clap_plugin_tail_t, get), offsetof (HostTail, get)},
    };

    for (const auto& row : rows)
        EXPECT_EQ (row.ours, row.official) << row.what;
}

TEST (ExtensionId, AHostWithTheOfficialStructsConfiguresThePorts)
{
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const auto* clapPlugin = plugin->clapPlugin();
    const auto* ports = static_cast<const HostConfigurableAudioPorts*> (
        clapPlugin->get_extension (clapPlugin, "clap.configurable-audio-ports/1"));
    ASSERT_NE (ports, nullptr);

    const HostPortRequest mono[] = {{true, 0, 1, "mono", nullptr}, {false, 0, 1, "mono", nullptr}};
    EXPECT_TRUE (ports->can_apply_configuration (clapPlugin, mono, 2)) << "can_apply for mono in and out";
    EXPECT_EQ (channelsOf (*plugin), (Channels{2, 2})) << "after can_apply";

    EXPECT_TRUE (ports->apply_configuration (clapPlugin, mono, 2)) << "apply for mono in and out";
    EXPECT_EQ (channelsOf (*plugin), (Channels{1, 1})) << "after apply";
}

TEST (ExtensionId, AHostWithTheOfficialStructsReadsTheTail)
{
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const auto* clapPlugin = plugin->clapPlugin();
    const auto* tail = static_cast<const HostTail*> (clapPlugin->get_extension (clapPlugin, "clap.tail"));
    ASSERT_NE (tail, nullptr);

    EXPECT_EQ (tail->get (clapPlugin), 0u) << "tail while inactive";
}
