/*
 * Renders a signal through a fresh plug-in instance in a fixed order: mono ports for a single
 * channel, then the saved state, then the factory preset, then the parameter settings, then
 * activation, then block-by-block processing. Each later step can override what an earlier one
 * set. A step the plug-in refuses fails the calling test and returns an empty Channels, so the
 * caller sees the failure both in the log and as empty output. savedState uses the same apply step
 * on another new instance and returns the state it saves.
 */
#include "DirectRender.h"

#include "LoadedPlugin.h"

#include "BlockRenderer.h"
#include "PluginParams.h"
#include "PortConfigurator.h"
#include "StateStreams.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    // Matches each setting by exact parameter name and converts its text with the plug-in's own
    // text_to_value. All changes go into one event list at time 0, delivered by a single flush.
    // The first unknown name or unreadable text fails the test and returns before anything is
    // flushed.
    bool apply (claphost::HostedPlugin& plugin, const std::vector<DirectRender::Setting>& settings)
    {
        const claphost::PluginParams params (plugin);
        claphost::InputEventList changes;
        for (const auto& setting : settings)
        {
            const auto infos = params.infos();
            const auto info =
                std::find_if (infos.begin(), infos.end(),
                              [&] (const auto& candidate) { return candidate.name == setting.parameterName; });
            if (info == infos.end())
            {
                ADD_FAILURE() << "no parameter named " << setting.parameterName;
                return false;
            }
            const auto value = params.textToValue (info->id, setting.text);
            if (!value)
            {
                ADD_FAILURE() << setting.parameterName << " cannot read \"" << setting.text << '"';
                return false;
            }
            changes.addParamValue (0, info->id, *value);
        }
        claphost::OutputEventList ignored;
        // The plug-in is not activated yet, so the changes go through a flush, not through
        // process(). Any output events it sends are discarded.
        params.flush (changes, ignored);
        return true;
    }
} // namespace

Channels DirectRender::render (const Channels& input) const
{
    const auto plugin = LoadedPlugin::newInstance();
    if (plugin == nullptr)
        return {};

    const auto channels = static_cast<uint32_t> (input.size());
    // Only a one-channel input reconfigures the ports; every other channel count uses the
    // plug-in's own port layout.
    if (channels == 1)
    {
        const claphost::PortConfigurator ports (*plugin, CLAP_EXT_CONFIGURABLE_AUDIO_PORTS);
        // One input port and one output port, each with one channel of mono type.
        if (!ports.apply ({{true, 0, 1, CLAP_PORT_MONO}, {false, 0, 1, CLAP_PORT_MONO}}))
        {
            ADD_FAILURE() << "the plug-in refused mono ports";
            return {};
        }
    }
    if (state && !claphost::StateStreams (*plugin).load (*state))
    {
        ADD_FAILURE() << "the plug-in refused the state";
        return {};
    }
    if (factoryPreset)
    {
        const auto* presetLoad = plugin->extension<clap_plugin_preset_load_t> (CLAP_EXT_PRESET_LOAD);
        if (presetLoad == nullptr || !presetLoad->from_location (plugin->clapPlugin(), CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN,
                                                                 nullptr, factoryPreset->c_str()))
        {
            ADD_FAILURE() << "the plug-in did not load the preset " << *factoryPreset;
            return {};
        }
    }
    if (!apply (*plugin, settings))
        return {};
    // Activated with a minimum of 1 frame and a maximum of blockSize frames per block, which
    // matches the block size the renderer below is given.
    if (!plugin->activate (sampleRate, 1, blockSize) || !plugin->startProcessing())
    {
        ADD_FAILURE() << "activation refused at " << sampleRate << " Hz";
        return {};
    }

    claphost::ProcessBlock block (channels, blockSize);
    block.setTempo (tempo);
    auto output = claphost::BlockRenderer (*plugin, block).render (input, blockSize);
    if (!output)
    {
        ADD_FAILURE() << "process() reported an error";
        return {};
    }
    return *output;
}

std::vector<uint8_t> savedState (const std::vector<DirectRender::Setting>& settings)
{
    const auto plugin = LoadedPlugin::newInstance();
    if (plugin == nullptr || !apply (*plugin, settings))
        return {};
    const auto bytes = claphost::StateStreams (*plugin).save();
    EXPECT_TRUE (bytes.has_value()) << "the plug-in saved no state";
    // When no state was saved, the test has already failed through the EXPECT above, and an empty
    // vector is returned.
    return bytes.value_or (std::vector<uint8_t>{});
}
