/*
 * A JUCE processor for the adapter tests, with a gain and a mix parameter. It records every block
 * length and every state document it is given, scales each block by the gain plus the modulation
 * offset, and publishes itself through the static lastCreated so tests can reach the instance the
 * adapter made. The hooks at the end hand the adapter this processor, no preset catalogue and the
 * descriptor it reports to hosts.
 */
#include "TestProcessor.h"

#include <PresetCatalog.h>

#include "PluginHooks.h"
#include <ClapMissingDeclarations.h>

#include <stdexcept>

TestProcessor::TestProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      gainParameter (new juce::AudioParameterFloat (juce::ParameterID{"gain", 1}, "Gain", 0.0f, 1.0f, 0.5f)),
      mixParameter (new juce::AudioParameterFloat (juce::ParameterID{"mix", 1}, "Mix", 0.0f, 1.0f, 1.0f))
{
    // The processor owns its parameters from here on.
    addParameter (gainParameter);
    addParameter (mixParameter);
    // The destructor clears lastCreated only while it still names this instance, so an older
    // instance destroyed after a newer one was made leaves the newer one reachable.
    lastCreated = this;
}

TestProcessor::~TestProcessor()
{
    if (lastCreated == this)
        lastCreated = nullptr;
}

void TestProcessor::prepareToPlay (double, int)
{
    // The throw lets a test see how the adapter handles a processor whose prepareToPlay fails.
    if (prepareThrows)
        throw std::runtime_error ("prepareToPlay refused by the test");
}

void TestProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    lengths.push_back (buffer.getNumSamples());
    // The applied gain is the parameter plus the offset, limited to 0 … 1. For example, 0.5 with
    // an offset of 0.3 gives 0.8, and 0.5 with 1.0 gives 1.5, clamped to 1.0.
    buffer.applyGain (
        static_cast<float> (juce::jlimit (0.0, 1.0, static_cast<double> (gainParameter->get()) + offset.load())));
}

bool TestProcessor::loadAsItsEditorWould (const format_core::PresetIdentity& preset, float gainValue, bool succeeds)
{
    // The lambda is the load itself: a failing load returns false without touching the gain.
    const auto load = [this, gainValue, succeeds]
    {
        if (!succeeds)
            return false;
        gainParameter->setValueNotifyingHost (gainValue);
        return true;
    };
    // Once the adapter has set a route through setPluginLoadRoute, the load runs inside it;
    // without one it runs directly.
    return pluginLoadRoute != nullptr ? pluginLoadRoute->loadFromPlugin (preset, load) : load();
}

bool TestProcessor::acceptsModulation (int parameterIndex) const
{
    // Only the gain's index is accepted, so the mix at index 1 is refused.
    return parameterIndex == gainParameter->getParameterIndex();
}

void TestProcessor::setModulationOffset (int parameterIndex, double normalisedOffset) noexcept
{
    if (parameterIndex == gainParameter->getParameterIndex())
        offset = normalisedOffset;
}

void TestProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    // savesXml selects JUCE's binary XML form; otherwise the fixed raw bytes below are saved.
    if (savesXml)
    {
        juce::XmlElement root ("AdapterTestState");
        root.setAttribute ("gain", static_cast<double> (gainParameter->get()));
        copyXmlToBinary (root, destination);
        return;
    }

    // Not XML and not text: a zero byte, a byte that is no UTF-8 and a length-like prefix.
    const uint8_t raw[] = {0x00, 0xFF, 0x7F, 0x02, 'r', 'a', 'w'};
    destination.replaceAll (raw, sizeof (raw));
}

void TestProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto* bytes = static_cast<const uint8_t*> (data);
    // Each document is kept as a copy, in the order of the calls.
    loaded.emplace_back (bytes, bytes + sizeInBytes);
}

//==============================================================================
// The two hooks every plug-in built on the adapter supplies.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new TestProcessor(); }

// No presets: the adapter then offers neither preset discovery nor preset load.
const format_core::PresetCatalog* format_core::presetCatalog() { return nullptr; }

namespace
{
    // CLAP reads the feature list up to a null entry.
    const char* features[] = {CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, nullptr};

    // The fields follow clap_plugin_descriptor_t: the CLAP version, id, name, vendor, three URLs,
    // version, description and features.
    const clap_plugin_descriptor_t descriptor{
        clap_adapter::implementedClapVersion,
        "test.adapter.processor",
        "Adapter Test",
        "Corvane tests",
        "",
        "",
        "",
        "1.0.0",
        "The adapter's own tests' processor",
        features,
    };
} // namespace

// The descriptor has static storage, so the returned reference stays valid for the life of the
// program.
const clap_plugin_descriptor_t& clap_adapter::pluginDescriptor() { return descriptor; }
