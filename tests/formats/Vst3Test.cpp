// The built Corvane.vst3 in JUCE's VST3 host, held against the built Corvane.clap in ours.

#include "FormatComparison.h"
#include "ProcessorDocument.h"
#include "Vst3Hosting.h"

#include "CorvaneHost.h"
#include "HostValues.h"
#include "ParameterIds.h"
#include "StateDocument.h"

#include "PluginParams.h"
#include "StateStreams.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    using FormatComparison::clapHostValue;
    using FormatComparison::Setting;

    using Vst3Hosting::createVst3;

    // A VST3 parameter's value is the processor's own normalised value.
    float vst3Normalised (const Setting& setting)
    {
        // Setting holds filter, delay time and output in their shown units, so these three are
        // converted to 0..1; HostValue does it for filter and output, and every other id is taken
        // as already normalised.
        if (setting.id == "filter")
            return static_cast<float> (HostValue::filter (setting.value));
        // The delay time cases run from 0 to 3, so dividing by three puts them on 0..1: 1.5 gives
        // 0.5, and 3 gives 1.
        if (setting.id == "delayTime")
            return setting.value / 3.0f;
        if (setting.id == "output")
            return static_cast<float> (HostValue::output (setting.value));
        return setting.value;
    }

    // The VST3 numbers a parameter with the hash of its id text, the CLAP's number, with the top
    // bit cleared: hosts that read parameter numbers as signed ignore negative ones.
    juce::String vst3ParamId (const std::string& idText) { return juce::String (hostParamId (idText) & 0x7fffffffu); }

    // Looks the parameter up by the masked number in text form, the id JUCE's host gives it.
    juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const std::string& idText)
    {
        return FormatComparison::findParameter (plugin, vst3ParamId (idText));
    }

    // Pairs each setting's parameter in the VST3 with the normalised value to give it, keeping the
    // order of the settings.
    std::vector<FormatComparison::HostedValue> vst3Values (juce::AudioPluginInstance& plugin,
                                                           const std::vector<Setting>& settings)
    {
        std::vector<FormatComparison::HostedValue> values;
        for (const auto& setting : settings)
            values.push_back ({findParameter (plugin, setting.id), vst3Normalised (setting)});
        return values;
    }

    using Vst3Hosting::componentState;
    using Vst3Hosting::loadComponentState;
} // namespace

// Reads only the description JUCE's scanner makes of the bundle, without creating an instance.
TEST (Vst3, DescribesCorvaneByHalvornAsAStereoEffect)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, CORVANE_VST3_BUNDLE);
    // Exactly one plug-in type must be found in the bundle before its fields are checked.
    ASSERT_EQ (found.size(), 1);
    const auto& description = *found[0];
    EXPECT_EQ (description.name, "Corvane");
    EXPECT_EQ (description.manufacturerName, "Halvorn");
    EXPECT_EQ (description.version, "1.0.0");
    // The category joins its parts with '|', and the whole text is compared at once.
    EXPECT_EQ (description.category, "Fx|Filter|Delay|Reverb");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);
}

// Checks ids, names and order index by index against the CLAP's parameter list; both sides are
// derived from the same six id texts.
TEST (Vst3, ParametersKeepTheCorvaneIdsNamesAndOrder)
{
    const auto vst3 = createVst3();
    const auto clap = CorvaneHost::create();
    ASSERT_NE (vst3, nullptr);
    ASSERT_NE (clap, nullptr);

    const auto clapInfos = claphost::PluginParams (*clap).infos();
    const auto& parameters = vst3->getParameters();
    const std::vector<std::string> ids{"filter", "resonance", "delay", "delayTime", "reverb", "output"};
    ASSERT_EQ (clapInfos.size(), ids.size());
    // JUCE's VST3 wrapper adds two parameters of its own after the processor's: a bypass (hosts
    // bypass through it) and the program list's (hosts change programs through it).
    ASSERT_EQ (parameters.size(), static_cast<int> (ids.size()) + 2);

    for (size_t index = 0; index < ids.size(); ++index)
    {
        SCOPED_TRACE ("\"" + ids[index] + "\"");
        // The cast yields null for a parameter that JUCE's host does not present as hosted, and
        // the assertion turns that into a failure instead of a crash.
        const auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameters[static_cast<int> (index)]);
        ASSERT_NE (hosted, nullptr);
        EXPECT_EQ (hosted->getParameterID(), vst3ParamId (ids[index]));
        EXPECT_EQ (clapInfos[index].id, hostParamId (ids[index]));
        // A limit of 100 characters is long enough that no name is shortened before the
        // comparison.
        EXPECT_EQ (hosted->getName (100), juce::String (clapInfos[index].name));
    }
    // The two added parameters follow directly after the processor's six, with bypass first and
    // the program list last.
    EXPECT_EQ (parameters[static_cast<int> (ids.size())]->getName (100), "Bypass");
    EXPECT_EQ (parameters.getLast()->getName (100), "Program");
}

// For each case, both texts come from the same setting: the CLAP's from its host value, the VST3's
// from the normalised value.
TEST (Vst3, ParameterTextsEqualTheClaps)
{
    const auto vst3 = createVst3();
    const auto clap = CorvaneHost::create();
    ASSERT_NE (vst3, nullptr);
    ASSERT_NE (clap, nullptr);
    const claphost::PluginParams clapParams (*clap);

    // Cases sit on the range ends, near zero and in between; pairs such as -0.01 and 0.01 or -0.05
    // and 0.05 test places where rounding or a sign could make the two texts differ.
    const std::vector<Setting> cases{
        {"filter", -1.0f},     {"filter", -0.6f},     {"filter", -0.5f},   {"filter", -0.01f}, {"filter", 0.0f},
        {"filter", 0.01f},     {"filter", 0.5f},      {"filter", 0.9f},    {"filter", 1.0f},   {"resonance", 0.0f},
        {"resonance", 0.125f}, {"resonance", 0.375f}, {"resonance", 1.0f}, {"delay", 0.625f},  {"delayTime", 0.0f},
        {"delayTime", 1.0f},   {"delayTime", 2.0f},   {"delayTime", 3.0f}, {"reverb", 0.25f},  {"output", -24.0f},
        {"output", -12.0f},    {"output", -0.05f},    {"output", 0.0f},    {"output", 0.05f},  {"output", 6.0f},
    };
    for (const auto& setting : cases)
    {
        SCOPED_TRACE ("\"" + setting.id + "\" at " + std::to_string (setting.value));
        auto* parameter = findParameter (*vst3, setting.id);
        ASSERT_NE (parameter, nullptr);
        const auto clapText = clapParams.valueToText (hostParamId (setting.id), clapHostValue (setting));
        ASSERT_TRUE (clapText.has_value());
        // A limit of 100 characters keeps JUCE from shortening the text before it is compared with
        // the CLAP's.
        EXPECT_EQ (parameter->getText (vst3Normalised (setting), 100), juce::String (*clapText));
    }
}

// expectTheClapsOutput runs the comparison with the CLAP as reference; this test only supplies a
// two-channel signal and the VST3's values for every stage in use.
TEST (Vst3, OutputEqualsTheClapsSampleForSample)
{
    const auto vst3 = createVst3();
    ASSERT_NE (vst3, nullptr);
    const auto input = FormatComparison::testSignal (2);
    const auto& settings = FormatComparison::everyStageInUse();

    FormatComparison::expectTheClapsOutput (*vst3, settings, vst3Values (*vst3, settings), input);
}

// JUCE's host must accept a layout only when input and output match: mono to mono and stereo to
// stereo, never mixed.
TEST (Vst3, TakesMonoOrStereoTheSameOnBothSides)
{
    const auto vst3 = createVst3();
    ASSERT_NE (vst3, nullptr);
    struct Case
    {
        juce::AudioChannelSet in, out;
        bool accepted;
    };
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const Case cases[] = {{mono, mono, true}, {stereo, stereo, true}, {mono, stereo, false}, {stereo, mono, false}};
    for (const auto& layoutCase : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (layoutCase.in);
        layout.outputBuses.add (layoutCase.out);
        EXPECT_EQ (vst3->checkBusesLayoutSupported (layout), layoutCase.accepted)
            << layoutCase.in.getDescription() << " in, " << layoutCase.out.getDescription() << " out";
    }
}

// The same comparison as the stereo test, run after the instance is switched to one channel each
// way; setBusesLayout must accept the change before any audio runs.
TEST (Vst3, MonoOutputEqualsTheClapsSampleForSample)
{
    const auto vst3 = createVst3();
    ASSERT_NE (vst3, nullptr);
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    ASSERT_TRUE (vst3->setBusesLayout (mono));

    const auto input = FormatComparison::testSignal (1);
    const auto& settings = FormatComparison::everyStageInUse();
    FormatComparison::expectTheClapsOutput (*vst3, settings, vst3Values (*vst3, settings), input);
}

// With no setting changed, the document at the start of the VST3 component's state must equal the
// CLAP's saved state byte for byte.
TEST (Vst3, AFreshInstanceSavesTheClapsDocument)
{
    const auto vst3 = createVst3();
    const auto clap = CorvaneHost::create();
    ASSERT_NE (vst3, nullptr);
    ASSERT_NE (clap, nullptr);

    const auto clapDocument = claphost::StateStreams (*clap).save();
    ASSERT_TRUE (clapDocument.has_value());
    EXPECT_EQ (ProcessorDocument::leadingDocument (componentState (*vst3)), *clapDocument);
}

TEST (Vst3, LoadsAStateTheClapSaved)
{
    const auto vst3 = createVst3();
    const auto clap = CorvaneHost::create();
    ASSERT_NE (vst3, nullptr);
    ASSERT_NE (clap, nullptr);

    const auto& settings = FormatComparison::everyStageInUse();
    // Sets the CLAP one setting at a time with its host values, then saves it; the VST3 then loads
    // exactly those bytes as its component state.
    for (const auto& setting : settings)
        CorvaneHost::setParams (*clap, {{hostParamId (setting.id), clapHostValue (setting)}});
    const auto clapDocument = claphost::StateStreams (*clap).save();
    ASSERT_TRUE (clapDocument.has_value());

    loadComponentState (*vst3, *clapDocument);
    for (const auto& setting : settings)
    {
        SCOPED_TRACE ("\"" + setting.id + "\"");
        auto* parameter = findParameter (*vst3, setting.id);
        ASSERT_NE (parameter, nullptr);
        // The comparison is exact: the loaded value must be the very normalised value the setting
        // converts to.
        EXPECT_EQ (parameter->getValue(), vst3Normalised (setting));
    }
    // The round trip has to give back the same bytes, not only the same parameter values.
    EXPECT_EQ (ProcessorDocument::leadingDocument (componentState (*vst3)), *clapDocument)
        << "the VST3 saves a different document than the one it loaded";
}

TEST (Vst3, SavesAStateTheClapLoads)
{
    const auto vst3 = createVst3();
    const auto clap = CorvaneHost::create();
    ASSERT_NE (vst3, nullptr);
    ASSERT_NE (clap, nullptr);

    const auto& settings = FormatComparison::everyStageInUse();
    // Sets the values through the VST3's own parameters, then reads its document out to load into
    // the CLAP.
    for (const auto& value : vst3Values (*vst3, settings))
        value.parameter->setValue (value.normalised);
    const auto vst3Document = ProcessorDocument::leadingDocument (componentState (*vst3));
    // An empty document means no state could be read from the VST3, and loading it into the CLAP
    // would prove nothing.
    ASSERT_FALSE (vst3Document.empty());

    ASSERT_TRUE (claphost::StateStreams (*clap).load (vst3Document));
    const auto values = CorvaneHost::paramValues (*clap);
    for (size_t index = 0; index < settings.size(); ++index)
    {
        SCOPED_TRACE ("\"" + settings[index].id + "\"");
        // paramValues is read by index, so its values must follow the order of everyStageInUse's
        // settings.
        EXPECT_EQ (values[index], clapHostValue (settings[index]));
    }
}

// The VST3 reads states with the same reader as the CLAP: a project holding a document that
// declares entities leaves the instance as it was, instead of taking the host down.
TEST (Vst3, RefusesAStateWithADocumentTypeAndKeepsItsValues)
{
    const auto vst3 = createVst3();
    ASSERT_NE (vst3, nullptr);
    const auto& settings = FormatComparison::everyStageInUse();
    // Every stage is moved away from its default first, so a load that took any value would show
    // up in the checks below.
    for (const auto& value : vst3Values (*vst3, settings))
        value.parameter->setValue (value.normalised);
    // The state before the refused load; afterwards the state must equal it byte for byte.
    const auto before = componentState (*vst3);

    loadComponentState (*vst3, StateDocument::wrap (R"(<?xml version="1.0" encoding="UTF-8"?> )"
                                                    R"(<!DOCTYPE CorvaneState [<!ENTITY a "&xa;">]>)"
                                                    R"(<CorvaneState stateVersion="1"><PARAM id="filter" value="&a;"/>)"
                                                    R"(</CorvaneState>)"));

    // Each parameter must still hold exactly the value set before the load.
    for (const auto& value : vst3Values (*vst3, settings))
        EXPECT_EQ (value.parameter->getValue(), value.normalised) << value.parameter->getName (64);
    EXPECT_EQ (componentState (*vst3), before);
}

// The factory bank is the VST3's program list: hosts show the names the CLAP's preset discovery
// gives, and a program change loads what the CLAP's preset load of the same preset loads.
TEST (Vst3, OffersTheFactoryPresetsAsPrograms)
{
    const auto vst3 = createVst3();
    ASSERT_NE (vst3, nullptr);
    const auto factory = FormatComparison::factoryPresets();
    ASSERT_FALSE (factory.empty());

    // The number of programs must match the factory bank, and each program's name must match the
    // preset at the same index.
    ASSERT_EQ (vst3->getNumPrograms(), static_cast<int> (factory.size()));
    for (int index = 0; index < vst3->getNumPrograms(); ++index)
        EXPECT_EQ (vst3->getProgramName (index).toStdString(), factory[static_cast<size_t> (index)].name);

    const auto clap = CorvaneHost::create();
    ASSERT_NE (clap, nullptr);
    const auto* presetLoad = clap->extension<clap_plugin_preset_load_t> (CLAP_EXT_PRESET_LOAD);
    ASSERT_NE (presetLoad, nullptr);
    // Goes to the last program and then to program 1, so the check also covers a change from one
    // program to another, not only from the fresh state.
    for (const auto index : {vst3->getNumPrograms() - 1, 1})
    {
        const auto& preset = factory[static_cast<size_t> (index)];
        SCOPED_TRACE (preset.name);
        vst3->setCurrentProgram (index);
        EXPECT_EQ (vst3->getCurrentProgram(), index);
        ASSERT_TRUE (
            presetLoad->from_location (clap->clapPlugin(), preset.locationKind, nullptr, preset.loadKey.c_str()));
        // value_or gives an empty vector when the CLAP cannot save, and the comparison then fails.
        EXPECT_EQ (ProcessorDocument::leadingDocument (componentState (*vst3)),
                   claphost::StateStreams (*clap).save().value_or (std::vector<uint8_t>{}))
            << "the program's state differs from the CLAP's after loading the same preset";
    }
}
