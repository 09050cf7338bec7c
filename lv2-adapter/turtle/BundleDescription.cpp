/*
 * Generates the Turtle files of an LV2 bundle from a live processor: a manifest, the plug-in
 * description and, when some program has a name, a presets file. writeInto first checks the port
 * symbols and the enumeration labels, then writes the presets, the description and finally the
 * manifest, stopping at the first failure. Ports are written in PortLayout index order, each kind
 * by its own method, and each opens its node through beginPort. scalePointsOf serves both writing
 * and checking, so both see the same labels. Writing presets switches the processor's current
 * program and reads its state, so writeInto changes the processor it describes.
 */
#include "BundleDescription.h"

#include "PluginHooks.h"

#include <cstdio>

namespace lv2_adapter
{
    namespace
    {
        using Term = TurtleDocument::Term;

        // Used as a full URI because TurtleDocument declares no prefix that covers this extension.
        const char* const instanceAccessUri = "http://lv2plug.in/ns/ext/instance-access";

        std::string lv2Name (const std::string& localName) { return "lv2:" + localName; }

        // Returns the first bus's default layout, or an empty set when the processor has no bus in
        // that direction. The empty set is static so the returned reference stays valid after the
        // call.
        const juce::AudioChannelSet& defaultLayout (juce::AudioProcessor& processor, bool isInput)
        {
            static const juce::AudioChannelSet none;
            const auto* bus = processor.getBus (isInput, 0);
            return bus != nullptr ? bus->getDefaultLayout() : none;
        }

        // The plug-in URI plus a fragment, so writeAudioPort's pg:group links and writeGroups'
        // nodes name the same resource.
        std::string groupUri (bool isInput) { return std::string (pluginUri()) + (isInput ? "#input" : "#output"); }
    } // namespace

    BundleDescription::BundleDescription (juce::AudioProcessor& processorToDescribe, const BundleInfo& bundleInfo)
        : processor (processorToDescribe), info (bundleInfo), layout (processorToDescribe),
          plugin (TurtleDocument::uri (pluginUri()))
    {
    }

    // Each port is an anonymous node hanging off the plug-in. The caller adds further properties
    // and must end the returned node before ending any other, because TurtleDocument only accepts
    // ending the innermost open node.
    TurtleDocument::Term BundleDescription::beginPort (TurtleDocument& turtle, const char* portClass, bool isInput,
                                                       uint32_t index, const std::string& symbol,
                                                       const std::string& name) const
    {
        const auto port = turtle.begin (plugin, "lv2:port");
        turtle.add (port, "rdf:type", TurtleDocument::curie (portClass));
        turtle.add (port, "rdf:type", TurtleDocument::curie (isInput ? "lv2:InputPort" : "lv2:OutputPort"));
        turtle.add (port, "lv2:index", TurtleDocument::integer (index));
        turtle.add (port, "lv2:symbol", TurtleDocument::text (symbol));
        turtle.add (port, "lv2:name", TurtleDocument::text (name));
        return port;
    }

    // Both checks run before any file is opened, so a failed check leaves the folder untouched.
    // presets.ttl is written only when some program has a name; with none, no presets file is made
    // and the manifest lists no presets. Because && short-circuits, a failed presets write also
    // stops the description and the manifest from being written.
    bool BundleDescription::writeInto (const std::string& folder)
    {
        if (!layout.symbolsAreUnique() || !scalePointLabelsAreDistinct())
            return false;
        const auto presets = namedPrograms();
        const auto presetsWritten = presets.empty() || writePresets (folder + "/presets.ttl", presets);
        return presetsWritten && writePlugin (folder + "/" + info.descriptionFile) &&
               writeManifest (folder + "/manifest.ttl", presets);
    }

    // A program whose trimmed name is empty is skipped, but the URI keeps the program's own
    // one-based number, padded to at least three digits. Program 0 becomes #preset-001 and program
    // 11 becomes #preset-012, so a skipped program leaves a gap instead of renumbering later
    // presets. Past 999 the number simply grows: program 1233 gives #preset-1234.
    std::vector<BundleDescription::Preset> BundleDescription::namedPrograms()
    {
        std::vector<Preset> presets;
        for (int program = 0; program < processor.getNumPrograms(); ++program)
        {
            const auto label = processor.getProgramName (program).trim();
            if (label.isEmpty())
                continue;
            char number[16];
            std::snprintf (number, sizeof number, "%03d", program + 1);
            presets.push_back ({program, std::string (pluginUri()) + "#preset-" + number, label.toStdString()});
        }
        return presets;
    }

    // Holds only what a host needs to discover the bundle: the plug-in with its binary and
    // description file, the UI when the processor has an editor, and each preset pointing at
    // presets.ttl. It takes the same preset list that writePresets wrote, so the URIs match.
    bool BundleDescription::writeManifest (const std::string& path, const std::vector<Preset>& presets) const
    {
        TurtleDocument turtle (path);
        const auto binary = Term::Kind::uri;
        turtle.add (plugin, "rdf:type", TurtleDocument::curie ("lv2:Plugin"));
        turtle.add (plugin, "lv2:binary", {binary, info.binary});
        turtle.add (plugin, "rdfs:seeAlso", TurtleDocument::uri (info.descriptionFile));

        if (processor.hasEditor())
        {
            const auto ui = TurtleDocument::uri (uiUri());
            turtle.add (ui, "rdf:type", TurtleDocument::curie ("ui:X11UI"));
            turtle.add (ui, "lv2:binary", {binary, info.binary});
            turtle.add (ui, "rdfs:seeAlso", TurtleDocument::uri (info.descriptionFile));
        }

        for (const auto& preset : presets)
        {
            const auto node = TurtleDocument::uri (preset.uri);
            turtle.add (node, "rdf:type", TurtleDocument::curie ("pset:Preset"));
            turtle.add (node, "lv2:appliesTo", plugin);
            turtle.add (node, "rdfs:seeAlso", TurtleDocument::uri ("presets.ttl"));
        }
        return turtle.finish();
    }

    // Plug-in-wide properties come first, then the ports in layout index order, then the port
    // groups and the UI, all in one document. TurtleDocument remembers any failed statement, so
    // only the result of finish is checked and returned.
    bool BundleDescription::writePlugin (const std::string& path) const
    {
        TurtleDocument turtle (path);
        turtle.add (plugin, "rdf:type", TurtleDocument::curie ("lv2:Plugin"));
        // Each class name is given the lv2 prefix: a class DelayPlugin becomes lv2:DelayPlugin.
        for (const auto& pluginClass : info.classes)
            turtle.add (plugin, "rdf:type", TurtleDocument::curie (lv2Name (pluginClass)));
        turtle.add (plugin, "doap:name", TurtleDocument::text (info.name));
        turtle.add (plugin, "rdfs:comment", TurtleDocument::text (info.description));
        if (!info.license.empty())
            turtle.add (plugin, "doap:license", TurtleDocument::uri (info.license));

        // The maintainer is a nested node and is ended before the next plug-in property, which
        // keeps its name, homepage and mailbox inside it. The homepage and mailbox are left out
        // when empty.
        const auto maintainer = turtle.begin (plugin, "doap:maintainer");
        turtle.add (maintainer, "foaf:name", TurtleDocument::text (info.vendor));
        if (!info.homepage.empty())
            turtle.add (maintainer, "foaf:homepage", TurtleDocument::uri (info.homepage));
        if (!info.email.empty())
            turtle.add (maintainer, "foaf:mbox", TurtleDocument::uri ("mailto:" + info.email));
        turtle.end (maintainer);

        turtle.add (plugin, "lv2:minorVersion", TurtleDocument::integer (info.minorVersion));
        turtle.add (plugin, "lv2:microVersion", TurtleDocument::integer (info.microVersion));
        // None is required: a host that offers no URID map (lv2apply offers no feature at all)
        // still runs the plug-in, without transport or saved state.
        for (const auto* feature : {"urid:map", "opts:options", "bufsz:boundedBlockLength"})
            turtle.add (plugin, "lv2:optionalFeature", TurtleDocument::curie (feature));
        for (const auto* option : {"bufsz:maxBlockLength", "bufsz:nominalBlockLength"})
            turtle.add (plugin, "opts:supportedOption", TurtleDocument::curie (option));
        turtle.add (plugin, "lv2:extensionData", TurtleDocument::curie ("state:interface"));
        if (processor.hasEditor())
            turtle.add (plugin, "ui:ui", TurtleDocument::uri (uiUri()));

        // Each index is written by the method for its kind; a kind with no case here writes
        // nothing for that index.
        for (uint32_t index = 0; index < layout.size(); ++index)
            switch (layout[index].kind)
            {
                case PortLayout::Kind::audioInput:
                case PortLayout::Kind::audioOutput:
                    writeAudioPort (turtle, index);
                    break;
                case PortLayout::Kind::parameter:
                    writeParameterPort (turtle, index);
                    break;
                case PortLayout::Kind::latency:
                    writeLatencyPort (turtle);
                    break;
                case PortLayout::Kind::transport:
                    writeTransportPort (turtle);
                    break;
            }

        writeGroups (turtle);
        if (processor.hasEditor())
            writeUi (turtle);
        return turtle.finish();
    }

    // described.number is the channel's position within the bus, and its type is looked up in the
    // bus's default layout. Left, right and centre channels get a pg designation; any other type
    // gets none. The name joins the bus name and the channel type's name: a bus named Main with a
    // type named Left gives Main Left. trim drops the trailing space when the type name is empty.
    // Without a bus, Input or Output stands in for the bus name.
    void BundleDescription::writeAudioPort (TurtleDocument& turtle, uint32_t index) const
    {
        const auto& described = layout[index];
        const auto isInput = described.kind == PortLayout::Kind::audioInput;
        const auto& channels = defaultLayout (processor, isInput);
        const auto channelType = channels.getTypeOfChannel (static_cast<int> (described.number));
        const auto* bus = processor.getBus (isInput, 0);

        const auto busName = bus != nullptr ? bus->getName() : juce::String (isInput ? "Input" : "Output");
        const auto name = (busName + " " + juce::AudioChannelSet::getChannelTypeName (channelType)).trim();
        const auto port = beginPort (turtle, "lv2:AudioPort", isInput, index,
                                     PortLayout::audioSymbol (described.kind, described.number), name.toStdString());
        turtle.add (port, "pg:group", TurtleDocument::uri (groupUri (isInput)));
        if (channelType == juce::AudioChannelSet::left)
            turtle.add (port, "lv2:designation", TurtleDocument::curie ("pg:left"));
        else if (channelType == juce::AudioChannelSet::right)
            turtle.add (port, "lv2:designation", TurtleDocument::curie ("pg:right"));
        else if (channelType == juce::AudioChannelSet::centre)
            turtle.add (port, "lv2:designation", TurtleDocument::curie ("pg:center"));
        turtle.end (port);
    }

    // parameterAt is dereferenced unchecked, so this must only be called for an index whose kind
    // is parameter, as writePlugin does. number writes an integer parameter's values as integers,
    // truncated toward zero (2.9 gives 2), and any other as decimals. The same lambda serves the
    // default, the bounds and the scale points, so all of them share one datatype.
    void BundleDescription::writeParameterPort (TurtleDocument& turtle, uint32_t index) const
    {
        const auto& parameter = *layout.parameterAt (index);
        const auto number = [&parameter] (float value)
        {
            return parameter.isInteger() ? TurtleDocument::integer (static_cast<int64_t> (value))
                                         : TurtleDocument::decimal (value);
        };

        const auto port = beginPort (turtle, "lv2:ControlPort", true, index, parameter.symbol(), parameter.name());
        turtle.add (port, "lv2:default", number (parameter.defaultValue()));
        turtle.add (port, "lv2:minimum", number (parameter.minimum()));
        turtle.add (port, "lv2:maximum", number (parameter.maximum()));
        if (const auto unit = parameter.unit(); !unit.empty())
            turtle.add (port, "units:unit", TurtleDocument::curie ("units:" + unit));
        if (parameter.isInteger())
            turtle.add (port, "lv2:portProperty", TurtleDocument::curie ("lv2:integer"));
        if (parameter.isToggled())
            turtle.add (port, "lv2:portProperty", TurtleDocument::curie ("lv2:toggled"));
        if (!parameter.parameter().isAutomatable())
            turtle.add (port, "lv2:portProperty", TurtleDocument::curie ("pprops:notAutomatic"));

        // Any scale point makes the port an enumeration. Each point is its own nested node, ended
        // before the next is begun.
        const auto points = scalePointsOf (parameter);
        if (!points.empty())
            turtle.add (port, "lv2:portProperty", TurtleDocument::curie ("lv2:enumeration"));
        for (const auto& point : points)
        {
            const auto scalePoint = turtle.begin (port, "lv2:scalePoint");
            turtle.add (scalePoint, "rdfs:label", TurtleDocument::text (point.label));
            turtle.add (scalePoint, "rdf:value", number (point.value));
            turtle.end (scalePoint);
        }
        turtle.end (port);
    }

    // Starts from the parameter's own points and replaces their labels only when info.stepLabels
    // has an entry with the same symbol and exactly as many labels as points. Values are never
    // changed, and a later matching entry overwrites an earlier one. For example, three steps with
    // a given list of two labels keep their step texts.
    std::vector<ParameterPort::ScalePoint> BundleDescription::scalePointsOf (const ParameterPort& parameter) const
    {
        auto points = parameter.scalePoints();
        const auto symbol = parameter.symbol();
        for (const auto& given : info.stepLabels)
            if (given.symbol == symbol && given.labels.size() == points.size())
                for (size_t step = 0; step < points.size(); ++step)
                    points[step].label = given.labels[step];
        return points;
    }

    // Compares every ordered pair of distinct points, by address so that a point is not compared
    // with itself, and fails when one label is a prefix of the other. Low with Lower fails, as do
    // two equal labels, and so does an empty label beside any other label.
    bool BundleDescription::scalePointLabelsAreDistinct() const
    {
        for (const auto& parameter : layout.parameters())
        {
            const auto points = scalePointsOf (parameter);
            for (const auto& shorter : points)
                for (const auto& longer : points)
                    if (&shorter != &longer && longer.label.compare (0, shorter.label.size(), shorter.label) == 0)
                        return false;
        }
        return true;
    }

    // An output control port at the layout's latency index, with the fixed symbol latency, counted
    // in frames and kept off the GUI.
    void BundleDescription::writeLatencyPort (TurtleDocument& turtle) const
    {
        const auto port = beginPort (turtle, "lv2:ControlPort", false, layout.latencyIndex(), "latency", "Latency");
        turtle.add (port, "lv2:designation", TurtleDocument::curie ("lv2:latency"));
        turtle.add (port, "lv2:portProperty", TurtleDocument::curie ("lv2:integer"));
        turtle.add (port, "lv2:portProperty", TurtleDocument::curie ("pprops:notOnGUI"));
        turtle.add (port, "units:unit", TurtleDocument::curie ("units:frame"));
        turtle.end (port);
    }

    // An input atom port at the transport index, taking a sequence that may carry time:Position
    // events.
    void BundleDescription::writeTransportPort (TurtleDocument& turtle) const
    {
        const auto port = beginPort (turtle, "atom:AtomPort", true, layout.transportIndex(), "transport", "Transport");
        turtle.add (port, "atom:bufferType", TurtleDocument::curie ("atom:Sequence"));
        turtle.add (port, "atom:supports", TurtleDocument::curie ("time:Position"));
        // Hosts that know control and audio ports only (lv2apply) may leave it unconnected.
        turtle.add (port, "lv2:portProperty", TurtleDocument::curie ("lv2:connectionOptional"));
        turtle.end (port);
    }

    // A group node is written only for a direction whose first bus has a non-empty default layout.
    // Its type is StereoGroup or MonoGroup only when the layout equals that set exactly; any other
    // layout, such as 5.1, is a plain pg:Group. The label is the bus name, or Input or Output when
    // there is no bus.
    void BundleDescription::writeGroups (TurtleDocument& turtle) const
    {
        for (const auto isInput : {true, false})
        {
            const auto& channels = defaultLayout (processor, isInput);
            if (channels.size() == 0)
                continue;
            const auto group = TurtleDocument::uri (groupUri (isInput));
            const auto* groupType = channels == juce::AudioChannelSet::stereo() ? "pg:StereoGroup"
                                    : channels == juce::AudioChannelSet::mono() ? "pg:MonoGroup"
                                                                                : "pg:Group";
            turtle.add (group, "rdf:type", TurtleDocument::curie (groupType));
            turtle.add (group, "rdf:type", TurtleDocument::curie (isInput ? "pg:InputGroup" : "pg:OutputGroup"));
            turtle.add (group, "lv2:symbol", TurtleDocument::text (PortLayout::groupSymbol (isInput)));
            const auto* bus = processor.getBus (isInput, 0);
            turtle.add (
                group, "rdfs:label",
                TurtleDocument::text (bus != nullptr ? bus->getName().toStdString() : (isInput ? "Input" : "Output")));
        }
    }

    // Describes the X11 UI inside the plug-in's own file, with the same binary as the plug-in.
    // ui:parent is the only required feature; every other feature is optional, so a host lacking
    // them can still load the UI.
    void BundleDescription::writeUi (TurtleDocument& turtle) const
    {
        const auto ui = TurtleDocument::uri (uiUri());
        turtle.add (ui, "rdf:type", TurtleDocument::curie ("ui:X11UI"));
        turtle.add (ui, "lv2:binary", TurtleDocument::uri (info.binary));
        // Embedded only, and run by the host's idle calls alone, which some hosts (Qtractor) make
        // without passing the feature that announces them.
        turtle.add (ui, "lv2:requiredFeature", TurtleDocument::curie ("ui:parent"));
        turtle.add (ui, "lv2:optionalFeature", TurtleDocument::curie ("ui:idleInterface"));
        // The editor keeps its ratio: the user resizes it by its own corner, which asks the
        // host through ui:resize, rather than by the host's window.
        for (const auto* feature : {"ui:resize", "ui:noUserResize", "ui:touch", "urid:map", "opts:options"})
            turtle.add (ui, "lv2:optionalFeature", TurtleDocument::curie (feature));
        turtle.add (ui, "lv2:optionalFeature", TurtleDocument::uri (instanceAccessUri));
        turtle.add (ui, "opts:supportedOption", TurtleDocument::curie ("ui:scaleFactor"));
        turtle.add (ui, "lv2:extensionData", TurtleDocument::curie ("ui:idleInterface"));
        turtle.add (ui, "lv2:extensionData", TurtleDocument::curie ("ui:resize"));
    }

    // Before reading each preset's port values and state, the processor is switched to that
    // preset's program, so each preset records its own program. The processor is left on the last
    // preset's program afterwards. Port values are written as decimals, even for integer
    // parameters. The state document goes in as base64 under the plug-in's state key, inside a
    // nested state:state node.
    bool BundleDescription::writePresets (const std::string& path, const std::vector<Preset>& presets)
    {
        TurtleDocument turtle (path);
        for (const auto& preset : presets)
        {
            processor.setCurrentProgram (preset.program);
            const auto node = TurtleDocument::uri (preset.uri);
            turtle.add (node, "rdf:type", TurtleDocument::curie ("pset:Preset"));
            turtle.add (node, "lv2:appliesTo", plugin);
            turtle.add (node, "rdfs:label", TurtleDocument::text (preset.label));
            // The ports too: a host sets them from the preset after restoring its state, and
            // would otherwise keep showing the values before it.
            for (const auto& parameter : layout.parameters())
            {
                const auto port = turtle.begin (node, "lv2:port");
                turtle.add (port, "lv2:symbol", TurtleDocument::text (parameter.symbol()));
                turtle.add (port, "pset:value", TurtleDocument::decimal (parameter.currentValue()));
                turtle.end (port);
            }
            juce::MemoryBlock document;
            processor.getStateInformation (document);
            const auto state = turtle.begin (node, "state:state");
            turtle.add (
                state, TurtleDocument::uri (stateKeyUri()),
                TurtleDocument::base64 (juce::Base64::toBase64 (document.getData(), document.getSize()).toStdString()));
            turtle.end (state);
        }
        return turtle.finish();
    }
} // namespace lv2_adapter
