/*
 * Creates instances through JUCE's VST3 host and moves the plug-in component's raw state in and
 * out of the XML document that host wraps it in. componentState decodes the base64 text under
 * IComponent; loadComponentState builds a document holding only IComponent and passes it to
 * setStateInformation, so bytes from one can be fed back through the other.
 */
#include "Vst3Hosting.h"

#include "FormatComparison.h"

#include <gtest/gtest.h>

namespace Vst3Hosting
{
    std::unique_ptr<juce::AudioPluginInstance> createVst3()
    {
        // Static, so a single format object serves every instance the tests in this process
        // create.
        static juce::VST3PluginFormat format;
        return FormatComparison::createInstance (format, CORVANE_VST3_BUNDLE);
    }

    std::vector<uint8_t> componentState (juce::AudioPluginInstance& plugin)
    {
        juce::MemoryBlock hostState;
        plugin.getStateInformation (hostState);
        const auto document =
            juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize()));
        juce::MemoryBlock component;
        if (document == nullptr || document->getChildByName ("IComponent") == nullptr ||
            !component.fromBase64Encoding (document->getChildByName ("IComponent")->getAllSubText()))
        {
            ADD_FAILURE() << "JUCE's VST3 host gave no component state";
            // An empty vector after the recorded failure lets the test go on; its later
            // comparisons then fail as well.
            return {};
        }
        const auto* bytes = static_cast<const uint8_t*> (component.getData());
        return {bytes, bytes + component.getSize()};
    }

    void loadComponentState (juce::AudioPluginInstance& plugin, const std::vector<uint8_t>& bytes)
    {
        juce::XmlElement document ("VST3PluginState");
        document.createNewChildElement ("IComponent")
            ->addTextElement (juce::MemoryBlock (bytes.data(), bytes.size()).toBase64Encoding());
        juce::MemoryBlock hostState;
        juce::AudioProcessor::copyXmlToBinary (document, hostState);
        plugin.setStateInformation (hostState.getData(), static_cast<int> (hostState.getSize()));
    }
} // namespace Vst3Hosting
