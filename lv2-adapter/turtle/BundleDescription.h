#pragma once

#include "BundleInfo.h"
#include "PortLayout.h"
#include "TurtleDocument.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>

namespace lv2_adapter
{
    // Writes an LV2 bundle's Turtle from the processor itself, so the description can't drift
    // from what the instance does: manifest.ttl; the plug-in's description with its ports (as
    // PortLayout numbers them), its features and its UI where the processor has an editor; and a preset for each
    // program the processor names, holding the program's state document and port values (a nameless program is no
    // preset: hosts would list one that recalls nothing).
    class BundleDescription
    {
    public:
        BundleDescription (juce::AudioProcessor& processorToDescribe, const BundleInfo& bundleInfo);

        // Into an existing folder; false when a file could not be written, two ports or groups
        // share a symbol, or an enumeration has a label that begins with another of its labels.
        bool writeInto (const std::string& folder);

        // A parameter port's scale points as the bundle labels them: the bundle's own labels for
        // the port where it gives one per step, else the parameter's step texts.
        std::vector<ParameterPort::ScalePoint> scalePointsOf (const ParameterPort& parameter) const;
        // Whether every enumeration's labels can be told apart by a host that matches a label
        // by its beginning (no label begins with another's text).
        bool scalePointLabelsAreDistinct() const;

    private:
        struct Preset
        {
            int program;
            std::string uri;
            std::string label;
        };

        bool writeManifest (const std::string& path, const std::vector<Preset>& presets) const;
        bool writePlugin (const std::string& path) const;
        bool writePresets (const std::string& path, const std::vector<Preset>& presets);
        std::vector<Preset> namedPrograms();

        // Opens the plug-in's port of this class, direction, index, symbol and name.
        TurtleDocument::Term beginPort (TurtleDocument& turtle, const char* portClass, bool isInput, uint32_t index,
                                        const std::string& symbol, const std::string& name) const;
        void writeAudioPort (TurtleDocument& turtle, uint32_t index) const;
        void writeParameterPort (TurtleDocument& turtle, uint32_t index) const;
        void writeLatencyPort (TurtleDocument& turtle) const;
        void writeTransportPort (TurtleDocument& turtle) const;
        void writeGroups (TurtleDocument& turtle) const;
        void writeUi (TurtleDocument& turtle) const;

        juce::AudioProcessor& processor;
        const BundleInfo& info;
        PortLayout layout;
        const TurtleDocument::Term plugin;
    };
} // namespace lv2_adapter
