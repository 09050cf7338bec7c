// The built Corvane.lv2 as Debian's lilv tools read it, and in JUCE's LV2 host held against the
// built Corvane.clap in ours.

#include "FormatComparison.h"
#include "ProcessorDocument.h"

#include "CorvaneHost.h"
#include "ParameterIds.h"

#include "StateStreams.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include <sys/wait.h>

namespace
{
    using FormatComparison::clapHostValue;
    using FormatComparison::Setting;

    // Permanent: hosts store it in their projects.
    const juce::String pluginUri = "https://halvorn.com/plugins/corvane";

    juce::File lv2Folder() { return juce::File (CORVANE_LV2_BUNDLE).getParentDirectory(); }

    struct ToolRun
    {
        int exitCode = -1;
        std::string output;
    };

    // One of lilv's tools, with the built bundle's folder as the only place to look for plug-ins.
    ToolRun runLilvTool (const std::string& tool, const std::string& arguments = {})
    {
        const auto command =
            "LV2_PATH='" + lv2Folder().getFullPathName().toStdString() + "' '" + tool + "' " + arguments + " 2>&1";
        ToolRun run;
        if (auto* pipe = popen (command.c_str(), "r"))
        {
            char chunk[4096];
            for (size_t got; (got = fread (chunk, 1, sizeof chunk, pipe)) > 0;)
                run.output.append (chunk, got);
            const auto status = pclose (pipe);
            run.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
        }
        return run;
    }

    // JUCE's LV2 host, once it has read the built bundle's folder.
    struct Lv2HostOfTheBuiltBundle
    {
        Lv2HostOfTheBuiltBundle()
        {
            format.searchPathsForPlugins (juce::FileSearchPath (lv2Folder().getFullPathName()), false, false);
        }

        juce::LV2PluginFormat format;
    };

    juce::LV2PluginFormat& lv2Format()
    {
        static Lv2HostOfTheBuiltBundle host;
        return host.format;
    }

    std::unique_ptr<juce::AudioPluginInstance> createLv2()
    {
        return FormatComparison::createInstance (lv2Format(), pluginUri);
    }

    // Each parameter is an LV2 property named by the plug-in URI, ':' and the parameter's id text;
    // JUCE's host gives it the id "des:" and that name.
    juce::String hostedId (const std::string& idText) { return "des:" + pluginUri + ":" + juce::String (idText); }

    juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const std::string& idText)
    {
        return FormatComparison::findParameter (plugin, hostedId (idText));
    }

    // An LV2 parameter carries the plain value; JUCE's host normalises it linearly over the
    // minimum and maximum in the bundle's description.
    float lv2Normalised (const Setting& setting)
    {
        if (setting.id == "filter")
            return (setting.value + 1.0f) / 2.0f;
        if (setting.id == "delayTime")
            return setting.value / 3.0f;
        if (setting.id == "output")
            return (setting.value + 24.0f) / 30.0f;
        return setting.value;
    }

    std::vector<FormatComparison::HostedValue> lv2Values (juce::AudioPluginInstance& plugin,
                                                          const std::vector<Setting>& settings)
    {
        std::vector<FormatComparison::HostedValue> values;
        for (const auto& setting : settings)
            values.push_back ({findParameter (plugin, setting.id), lv2Normalised (setting)});
        return values;
    }

    // JUCE's LV2 host saves the plug-in's state as Turtle; JUCE's LV2 wrapper keeps the processor's
    // document in it, base64, as the value of <plugin URI:StateString>.
    struct TurtleState
    {
        std::string text;
        size_t documentStart = std::string::npos;
        size_t documentEnd = std::string::npos;

        std::vector<uint8_t> processorDocument() const
        {
            juce::MemoryBlock document;
            if (documentStart == std::string::npos ||
                !document.fromBase64Encoding (text.substr (documentStart, documentEnd - documentStart)))
                return {};
            const auto* bytes = static_cast<const uint8_t*> (document.getData());
            return {bytes, bytes + document.getSize()};
        }

        std::string withProcessorDocument (const std::vector<uint8_t>& document) const
        {
            const auto encoded = juce::MemoryBlock (document.data(), document.size()).toBase64Encoding().toStdString();
            return text.substr (0, documentStart) + encoded + text.substr (documentEnd);
        }
    };

    TurtleState savedState (juce::AudioPluginInstance& plugin)
    {
        juce::MemoryBlock block;
        plugin.getStateInformation (block);
        TurtleState state;
        state.text = block.toString().toStdString();
        const auto property = state.text.find ("StateString>");
        const auto open = property == std::string::npos ? property : state.text.find ('"', property);
        const auto close = open == std::string::npos ? open : state.text.find ('"', open + 1);
        if (close == std::string::npos)
        {
            ADD_FAILURE() << "no processor document in the LV2 state:\n" << state.text;
            return state;
        }
        state.documentStart = open + 1;
        state.documentEnd = close;
        return state;
    }

    // LV2 parameters reach the plug-in as messages with the next block it runs.
    void runOneBlock (juce::AudioPluginInstance& plugin)
    {
        plugin.prepareToPlay (FormatComparison::sampleRate, FormatComparison::blockSize);
        juce::AudioBuffer<float> buffer (plugin.getTotalNumOutputChannels(), FormatComparison::blockSize);
        buffer.clear();
        juce::MidiBuffer midi;
        plugin.processBlock (buffer, midi);
        plugin.releaseResources();
    }
} // namespace

TEST (Lv2Bundle, LilvFindsOnlyCorvaneUnderItsUri)
{
    const auto run = runLilvTool (LV2LS);
    EXPECT_EQ (run.exitCode, 0);
    EXPECT_EQ (run.output, pluginUri.toStdString() + "\n");
}

TEST (Lv2Bundle, Lv2InfoDescribesAStereoEffectByHalvorn)
{
    const auto run = runLilvTool (LV2INFO, pluginUri.toStdString());
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const std::vector<std::string> expectedLines{
        "\tName:              Corvane\n",
        "\tClass:             Plugin\n",
        "\tAuthor:            Halvorn\n",
        "\tAuthor Homepage:   https://halvorn.com\n",
        "\tBundle:            file://" + juce::File (CORVANE_LV2_BUNDLE).getFullPathName().toStdString() + "/\n",
        "\t\tSymbol:      audio_in_1\n",
        "\t\tSymbol:      audio_in_2\n",
        "\t\tSymbol:      audio_out_1\n",
        "\t\tSymbol:      audio_out_2\n",
    };
    for (const auto& line : expectedLines)
        EXPECT_NE (run.output.find (line), std::string::npos) << "lv2info did not print " << line << run.output;

    // JUCE writes an empty mailbox, which lilv shows as the path of dsp.ttl; the build takes it out.
    EXPECT_EQ (run.output.find ("Author Email:"), std::string::npos) << run.output;
    // The factory presets, by name.
    for (const auto* name : {"Init", "Dub Throw", "Subtle Glue"})
        EXPECT_NE (run.output.find (" " + std::string (name) + "\n"), std::string::npos)
            << "lv2info lists no preset " << name << run.output;

    // lilv reports problems with a bundle's Turtle files among its output.
    const auto lowerCase = juce::String (run.output).toLowerCase();
    EXPECT_FALSE (lowerCase.contains ("error") || lowerCase.contains ("warning")) << run.output;
}

TEST (Lv2, ParametersAreTheCorvaneIdsUnderThePluginUri)
{
    const auto lv2 = createLv2();
    ASSERT_NE (lv2, nullptr);

    // An LV2 description lists properties without an order, so JUCE's host sorts them. The
    // "enabled" port, LV2's bypass, is one more parameter.
    juce::StringArray hosted;
    for (auto* parameter : lv2->getParameters())
        if (auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
            hosted.add (withId->getParameterID() + " \"" + withId->getName (100) + "\"");
    hosted.sort (false);

    const juce::StringArray expected{
        hostedId ("delay") + " \"Delay\"",
        hostedId ("delayTime") + " \"Delay Time\"",
        hostedId ("filter") + " \"Filter\"",
        hostedId ("output") + " \"Output\"",
        hostedId ("resonance") + " \"Resonance\"",
        hostedId ("reverb") + " \"Reverb\"",
        "sym:enabled \"Bypass\"",
    };
    EXPECT_EQ (hosted, expected) << hosted.joinIntoString (", ");
}

// A host that offers the named steps of "delayTime" sends the value written beside each name.
TEST (Lv2, DelayTimeStepsAreNamedAtTheirOwnValues)
{
    const auto lv2 = createLv2();
    ASSERT_NE (lv2, nullptr);
    auto* delayTime = findParameter (*lv2, "delayTime");
    ASSERT_NE (delayTime, nullptr);

    const std::vector<juce::String> names{"1/4", "1/8 D", "1/8", "1/16"};
    for (size_t index = 0; index < names.size(); ++index)
    {
        const auto normalised = lv2Normalised ({"delayTime", static_cast<float> (index)});
        EXPECT_EQ (delayTime->getText (normalised, 100), names[index]) << "at index " << index;
        EXPECT_EQ (delayTime->getValueForText (names[index]), normalised) << "for " << names[index];
    }
}

TEST (Lv2, OutputEqualsTheClapsSampleForSample)
{
    const auto lv2 = createLv2();
    ASSERT_NE (lv2, nullptr);
    const auto input = FormatComparison::testSignal (2);
    const auto& settings = FormatComparison::everyStageInUse();

    FormatComparison::expectTheClapsOutput (*lv2, settings, lv2Values (*lv2, settings), input);
}

TEST (Lv2, AFreshInstanceSavesTheClapsDocument)
{
    const auto lv2 = createLv2();
    const auto clap = CorvaneHost::create();
    ASSERT_NE (lv2, nullptr);
    ASSERT_NE (clap, nullptr);

    const auto clapDocument = claphost::StateStreams (*clap).save();
    ASSERT_TRUE (clapDocument.has_value());
    EXPECT_EQ (savedState (*lv2).processorDocument(), *clapDocument);
}

TEST (Lv2, LoadsAStateTheClapSaved)
{
    const auto lv2 = createLv2();
    const auto clap = CorvaneHost::create();
    ASSERT_NE (lv2, nullptr);
    ASSERT_NE (clap, nullptr);

    const auto& settings = FormatComparison::everyStageInUse();
    for (const auto& setting : settings)
        CorvaneHost::setParams (*clap, {{hostParamId (setting.id), clapHostValue (setting)}});
    const auto clapDocument = claphost::StateStreams (*clap).save();
    ASSERT_TRUE (clapDocument.has_value());

    const auto state = savedState (*lv2).withProcessorDocument (*clapDocument);
    lv2->setStateInformation (state.data(), static_cast<int> (state.size()));
    runOneBlock (*lv2);

    EXPECT_EQ (savedState (*lv2).processorDocument(), *clapDocument)
        << "the LV2 saves a different document than the one it loaded";
    for (const auto& setting : settings)
    {
        SCOPED_TRACE ("\"" + setting.id + "\"");
        auto* parameter = findParameter (*lv2, setting.id);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getValue(), lv2Normalised (setting));
    }
}

TEST (Lv2, SavesAStateTheClapLoads)
{
    const auto lv2 = createLv2();
    const auto clap = CorvaneHost::create();
    ASSERT_NE (lv2, nullptr);
    ASSERT_NE (clap, nullptr);

    const auto& settings = FormatComparison::everyStageInUse();
    for (const auto& value : lv2Values (*lv2, settings))
        value.parameter->setValue (value.normalised);
    runOneBlock (*lv2);
    const auto lv2Document = savedState (*lv2).processorDocument();
    ASSERT_FALSE (lv2Document.empty());

    ASSERT_TRUE (claphost::StateStreams (*clap).load (lv2Document));
    const auto values = CorvaneHost::paramValues (*clap);
    for (size_t index = 0; index < settings.size(); ++index)
    {
        SCOPED_TRACE ("\"" + settings[index].id + "\"");
        EXPECT_EQ (values[index], clapHostValue (settings[index]));
    }
}
