/*
 * Builds a scenario's input signal and plays it through a new plug-in instance for each render, so
 * no state carries over between scenarios. render first flushes the scenario's settings while the
 * instance is inactive. It then activates it, starts processing, and passes the signal and events
 * to TimedEventRender in calls of the scenario's block size.
 */
#include "ScenarioRenderer.h"

#include "DemoPhrase.h"
#include "TestSignal.h"

#include "HostedPlugin.h"
#include "InputEventList.h"
#include "OutputEventList.h"
#include "PluginParams.h"

#include <algorithm>
#include <utility>

ScenarioRenderer::ScenarioRenderer (const claphost::PluginLibrary& libraryToUse, std::string id)
    : library (libraryToUse), pluginId (std::move (id))
{
}

claphost::Channels ScenarioRenderer::signalOf (const RenderScenario& scenario)
{
    if (scenario.signal == RenderScenario::Signal::demoPhrase)
        return DemoPhrase::render();
    // Two seconds of noise, then one of silence for the echoes and the room to die away in.
    const auto loud = static_cast<size_t> (2.0 * scenario.sampleRate);
    // Two channels of loud plus one second of frames. At 44.1 kHz that is 88200 + 44100 = 132300
    // frames, and the loop below zeroes the last 44100.
    auto signal = TestSignal::noiseWithImpulses (2, loud + static_cast<size_t> (scenario.sampleRate), 11);
    for (auto& channel : signal)
        std::fill (channel.begin() + static_cast<std::ptrdiff_t> (loud), channel.end(), 0.0f);
    return signal;
}

std::optional<claphost::Channels> ScenarioRenderer::render (const RenderScenario& scenario,
                                                            const claphost::Channels& input) const
{
    const auto plugin = claphost::HostedPlugin::create (library, pluginId);
    if (plugin == nullptr)
        return std::nullopt;

    claphost::InputEventList settings;
    for (const auto& setting : scenario.settings)
        settings.addParamValue (0, setting.id, setting.value);
    claphost::OutputEventList ignored;
    claphost::PluginParams (*plugin).flush (settings, ignored);

    if (!plugin->activate (scenario.sampleRate, 1, scenario.blockSize) || !plugin->startProcessing())
        return std::nullopt;
    return TimedEventRender::render (*plugin, input, scenario.blockSize, scenario.events, scenario.delivery);
}
