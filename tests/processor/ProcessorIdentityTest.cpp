/*
 * Checks the processor's fixed identity through its public JUCE interface: the bus layouts it
 * accepts, the buses it starts with, its constant answers and editor type, its parameters in
 * order, the shared delay-division names, and programs that mirror the factory bank. Each test
 * builds its own CorvaneProcessor, so nothing carries over from one test to the next.
 */
#include "PluginEditor.h"
#include "PluginProcessor.h"
#include "presets/FactoryBank.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    using Set = juce::AudioChannelSet;

    // One row of the layout table. An empty array means that side has no bus at all, which is not
    // the same as a bus that is present but disabled.
    struct LayoutCase
    {
        const char* name;
        juce::Array<Set> inputs;
        juce::Array<Set> outputs;
        bool accepted;
    };

    juce::AudioProcessor::BusesLayout makeLayout (const LayoutCase& layoutCase)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = layoutCase.inputs;
        layout.outputBuses = layoutCase.outputs;
        return layout;
    }
} // namespace

TEST (ProcessorIdentity, AcceptsOnlyMatchingMonoOrStereo)
{
    // Only the rows with the same mono or stereo set on both sides pass. Each other row changes
    // one thing: a channel mismatch, a disabled or missing bus, or 5.1.
    const LayoutCase cases[] = {
        {"mono -> mono", {Set::mono()}, {Set::mono()}, true},
        {"stereo -> stereo", {Set::stereo()}, {Set::stereo()}, true},
        {"mono -> stereo", {Set::mono()}, {Set::stereo()}, false},
        {"stereo -> mono", {Set::stereo()}, {Set::mono()}, false},
        {"disabled -> stereo", {Set::disabled()}, {Set::stereo()}, false},
        {"no input bus -> stereo", {}, {Set::stereo()}, false},
        {"5.1 -> 5.1", {Set::create5point1()}, {Set::create5point1()}, false},
        {"stereo -> 5.1", {Set::stereo()}, {Set::create5point1()}, false},
        {"stereo -> no output bus", {Set::stereo()}, {}, false},
        {"nothing at all", {}, {}, false},
    };

    const CorvaneProcessor processor;
    for (const auto& layoutCase : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (makeLayout (layoutCase)), layoutCase.accepted)
            << layoutCase.name;
}

TEST (ProcessorIdentity, StartsWithStereoBusesNamedInputAndOutput)
{
    CorvaneProcessor processor;

    // ASSERT rather than EXPECT ends the test before getBus below is asked for index 0 on a side
    // that has no bus.
    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (processor.getMainBusNumOutputChannels(), 2);
    EXPECT_FALSE (processor.canAddBus (true));
    EXPECT_FALSE (processor.canRemoveBus (false));
}

TEST (ProcessorIdentity, GivesItsConstantAnswers)
{
    CorvaneProcessor processor;

    EXPECT_EQ (processor.getName(), "Corvane");
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 10.0);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());

    EXPECT_TRUE (processor.hasEditor());
    // createEditor returns an owning raw pointer. Because the unique_ptr is declared after the
    // processor, the editor is destroyed first.
    const std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    EXPECT_NE (dynamic_cast<CorvaneEditor*> (editor.get()), nullptr) << "createEditor should give a CorvaneEditor";
}

TEST (ProcessorIdentity, ListsSixParametersInLayoutOrder)
{
    CorvaneProcessor processor;
    // Both arrays are indexed by position, so their order is the order getParameters must return.
    const char* expectedIds[] = {"filter", "resonance", "delay", "delayTime", "reverb", "output"};
    const char* expectedNames[] = {"Filter", "Resonance", "Delay", "Delay Time", "Reverb", "Output"};

    const auto& params = processor.getParameters();
    ASSERT_EQ (params.size(), 6);
    for (int index = 0; index < params.size(); ++index)
    {
        // The cast gives null for a parameter that isn't ranged, and the ASSERT stops the test
        // before that null is used.
        const auto* param = dynamic_cast<juce::RangedAudioParameter*> (params[index]);
        ASSERT_NE (param, nullptr) << "parameter " << index;
        EXPECT_EQ (param->getParameterID(), expectedIds[index]);
        EXPECT_EQ (param->getName (100), expectedNames[index]);
        EXPECT_TRUE (param->isAutomatable()) << expectedIds[index];
        EXPECT_FALSE (param->isMetaParameter()) << expectedIds[index];
        EXPECT_EQ (param->getVersionHint(), 1) << expectedIds[index];
    }
    EXPECT_EQ (processor.parameters.getParameter ("output")->getLabel(), "dB");
    EXPECT_EQ (processor.parameters.getParameter ("filter")->getLabel(), "");
}

TEST (ProcessorIdentity, DelayDivisionNamesAreSharedByEveryInstance)
{
    const auto& names = CorvaneProcessor::delayDivisionNames();
    EXPECT_EQ (names, juce::StringArray ({"1/4", "1/8 D", "1/8", "1/16"}));
    // Equal addresses show that both calls return the same object, so the list is one shared
    // static and is not built per call or per instance.
    EXPECT_EQ (&names, &CorvaneProcessor::delayDivisionNames());
}

// The programs are the factory bank, in its order: a program change is a state load of the
// preset, and the names are the bank's own.
TEST (ProcessorIdentity, ProgramsAreTheFactoryBank)
{
    CorvaneProcessor processor;
    const auto& bank = FactoryBank::presets();
    ASSERT_EQ (processor.getNumPrograms(), static_cast<int> (bank.size()));
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Init");
    for (int index = 0; index < processor.getNumPrograms(); ++index)
        EXPECT_EQ (processor.getProgramName (index), juce::String (bank[static_cast<size_t> (index)].name));
    // Both one below zero and one past the last index are out of range, and each must give an
    // empty name.
    for (const auto index : {-1, processor.getNumPrograms()})
        EXPECT_EQ (processor.getProgramName (index), juce::String()) << "program " << index;

    // The preset is found by key so the test doesn't depend on where it sits in the bank.
    const auto dubThrow = std::find_if (bank.begin(), bank.end(),
                                        [] (const auto& preset) { return juce::String (preset.key) == "dub-throw"; });
    ASSERT_NE (dubThrow, bank.end());
    const auto index = static_cast<int> (dubThrow - bank.begin());
    processor.setCurrentProgram (index);
    EXPECT_EQ (processor.getCurrentProgram(), index);
    // Exact equality holds because the program change writes the preset's values into the
    // parameters. The cast brings the bank's delayTime to the float that the raw value holds.
    EXPECT_EQ (processor.parameters.getRawParameterValue ("delay")->load(), dubThrow->delay);
    EXPECT_EQ (processor.parameters.getRawParameterValue ("delayTime")->load(),
               static_cast<float> (dubThrow->delayTime));

    // getNumPrograms is one past the last valid index, so this call must be ignored.
    processor.setCurrentProgram (processor.getNumPrograms());
    EXPECT_EQ (processor.getCurrentProgram(), index) << "a program that does not exist changes nothing";
    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getProgramName (0), "Init") << "the bank's names are the plug-in's";
}
