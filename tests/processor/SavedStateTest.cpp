/*
 * Checks how the processor saves and restores its state as an XML document inside JUCE's binary
 * envelope. The helpers read and set parameters by raw value, save through getStateInformation and
 * load through setStateInformation. They also build envelopes and documents by hand, so each test
 * controls every byte the processor is given. The tests cover the exact default document, repeated
 * saves and round trips, which documents and values are accepted, how out-of-range values are
 * limited, and how missing or unknown content is handled. They also check that a refused block
 * changes neither the values nor the next save.
 */
#include "PluginProcessor.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace
{
    // RawValues and loadedValues are both indexed in this order.
    constexpr const char* parameterIds[] = {"filter", "resonance", "delay", "delayTime", "reverb", "output"};
    // This is the exact declaration the processor writes, trailing space included, so expected
    // texts built on it compare byte for byte.
    const juce::String declaration = R"(<?xml version="1.0" encoding="UTF-8"?> )";

    using RawValues = std::array<float, 6>;

    // Reads each parameter's raw, unnormalised value, so two instances can be compared with one
    // array equality.
    RawValues rawValues (CorvaneProcessor& processor)
    {
        RawValues values{};
        for (size_t index = 0; index < values.size(); ++index)
            values[index] = processor.parameters.getRawParameterValue (parameterIds[index])->load();
        return values;
    }

    // convertTo0to1 maps a raw value into the normalised range that setValueNotifyingHost takes,
    // so callers can pass real values such as -12 for output.
    void setRaw (CorvaneProcessor& processor, const char* id, float rawValue)
    {
        auto* param = processor.parameters.getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (rawValue));
    }

    juce::MemoryBlock save (CorvaneProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    void load (CorvaneProcessor& processor, const juce::MemoryBlock& block)
    {
        processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    }

    // The binary XML envelope: "VC2!", a 32-bit little-endian text length, the text, a 0 byte.
    juce::MemoryBlock envelope (const juce::String& xmlText, std::optional<uint32_t> lengthField = std::nullopt)
    {
        juce::MemoryOutputStream out;
        // writeInt writes little-endian, so this constant becomes the four magic bytes in the
        // order the reader checks them.
        out.writeInt (0x21324356);
        // lengthField lets a test claim a length that is too long, zero, or has the top bit set.
        // Left empty, it is the text's UTF-8 byte count, which excludes the closing 0 byte.
        out.writeInt (static_cast<int> (lengthField.value_or (static_cast<uint32_t> (xmlText.getNumBytesAsUTF8()))));
        out << xmlText;
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    // Skips the 8 header bytes and drops the closing 0 byte, so it expects a well-formed envelope
    // of at least 9 bytes.
    juce::String xmlTextOf (const juce::MemoryBlock& block)
    {
        return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8,
                                       static_cast<int> (block.getSize()) - 9);
    }

    juce::String document (const juce::String& rootTag, const juce::String& rootAttributes, const juce::String& params)
    {
        return declaration + "<" + rootTag + rootAttributes + ">" + params + "</" + rootTag + ">";
    }

    juce::String param (const char* id, const char* value)
    {
        return juce::String ("<PARAM id=\"") + id + "\" value=\"" + value + "\"/>";
    }

    juce::String allParams (const char* reverbValue = "0.5")
    {
        return param ("filter", "-0.5") + param ("resonance", "0.75") + param ("delay", "0.25") +
               param ("delayTime", "3.0") + param ("reverb", reverbValue) + param ("output", "-6.0");
    }

    // What every parameter reads after loading allParams(): each equals its stored value, so
    // nothing is changed on the way in.
    const RawValues loadedValues{-0.5f, 0.75f, 0.25f, 3.0f, 0.5f, -6.0f};
} // namespace

TEST (SavedState, NewInstanceSavesTheDefaultDocumentByteForByte)
{
    CorvaneProcessor processor;
    const auto block = save (processor);

    // Children come out sorted by id rather than in parameter order, each default in its shortest
    // decimal form, with stateVersion 1 on the root.
    const auto expectedText = declaration + R"(<CorvaneState stateVersion="1">)" +
                              R"(<PARAM id="delay" value="0.0"/><PARAM id="delayTime" value="1.0"/>)" +
                              R"(<PARAM id="filter" value="0.0"/><PARAM id="output" value="0.0"/>)" +
                              R"(<PARAM id="resonance" value="0.25"/><PARAM id="reverb" value="0.0"/>)" +
                              "</CorvaneState>";

    // Nine bytes is the least an envelope can hold (4 of magic, 4 of length and the closing 0), so
    // the reads below stay inside the block.
    ASSERT_GE (block.getSize(), 9u);
    const auto* bytes = static_cast<const uint8_t*> (block.getData());
    EXPECT_EQ (juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), 4), "VC2!");
    // The length counts only the text: the block size minus the 8 header bytes and the 0 byte.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);
    EXPECT_EQ (xmlTextOf (block), expectedText);
    EXPECT_EQ (block, envelope (expectedText));
}

TEST (SavedState, SavingChangesNothingAndRepeatsItself)
{
    CorvaneProcessor processor;
    setRaw (processor, "reverb", 0.3f);
    const auto first = save (processor);

    EXPECT_EQ (save (processor), first);
    // stateVersion is added only to the saved document; the live parameter tree must not gain it.
    EXPECT_FALSE (processor.parameters.state.hasProperty ("stateVersion"));
    // 0.3f has no exact binary form, so the saved value is the float widened to double and printed
    // in full: 0.300000011920929, not 0.3.
    EXPECT_TRUE (xmlTextOf (first).contains (R"(<PARAM id="reverb" value="0.300000011920929"/>)")) << xmlTextOf (first);
}

TEST (SavedState, RoundTripsIntoANewInstance)
{
    CorvaneProcessor original;
    // Every value differs from its default, so a parameter left untouched by the load would show
    // up in the comparison.
    const RawValues values{0.4f, 0.9f, 0.6f, 0.0f, 0.35f, -12.0f};
    for (size_t index = 0; index < values.size(); ++index)
        setRaw (original, parameterIds[index], values[index]);

    CorvaneProcessor restored;
    load (restored, save (original));

    EXPECT_EQ (rawValues (restored), rawValues (original));
    EXPECT_EQ (save (restored), save (original));
}

TEST (SavedState, AcceptedDocumentsSetEveryParameter)
{
    struct Case
    {
        const char* name;
        juce::String text;
    };
    // Any stateVersion, no stateVersion at all, a lower-case root tag or a missing declaration are
    // all read like version 1.
    const Case cases[] = {
        {"version 1", document ("CorvaneState", R"( stateVersion="1")", allParams())},
        {"version 7", document ("CorvaneState", R"( stateVersion="7")", allParams())},
        {"no version", document ("CorvaneState", "", allParams())},
        {"lower-case root tag", document ("corvanestate", R"( stateVersion="1")", allParams())},
        {"no declaration", R"(<CorvaneState stateVersion="1">)" + allParams() + "</CorvaneState>"},
    };

    for (const auto& testCase : cases)
    {
        CorvaneProcessor processor;
        load (processor, envelope (testCase.text));
        EXPECT_EQ (rawValues (processor), loadedValues) << testCase.name;
    }
}

TEST (SavedState, UnusableValuesAreReadAsNumbersAndLimited)
{
    struct Case
    {
        const char* id;
        const char* storedValue;
        float expectedRaw;
    };
    // Out-of-range values are limited. Output 20 gives 6 and -99 gives -24, resonance -1 gives 0,
    // and delayTime 2.6 gives 3 (the nearest whole step) while -4 gives 0. Text that isn't a
    // number reads as 0, a number followed by junk keeps its leading number (0.5xyz gives 0.5),
    // and an empty value gives 0.
    const Case cases[] = {
        {"output", "20", 6.0f},    {"output", "-99", -24.0f}, {"resonance", "-1", 0.0f},  {"delayTime", "2.6", 3.0f},
        {"delayTime", "-4", 0.0f}, {"filter", "abc", 0.0f},   {"filter", "0.5xyz", 0.5f}, {"reverb", "", 0.0f},
    };

    for (const auto& testCase : cases)
    {
        CorvaneProcessor processor;
        // filter starts away from its default of 0, so the abc case shows that unreadable text
        // gives 0 rather than leaving the old value in place.
        setRaw (processor, "filter", 0.9f);
        load (processor, envelope (document ("CorvaneState", "", param (testCase.id, testCase.storedValue))));
        EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue (testCase.id)->load(), testCase.expectedRaw)
            << testCase.id << " stored as \"" << testCase.storedValue << "\"";
    }
}

TEST (SavedState, MissingParameterTakesItsDefaultAndJoinsTheTreeLast)
{
    CorvaneProcessor processor;
    // Moving reverb off its default first shows that the missing entry is reset to 0, not left as
    // it was.
    setRaw (processor, "reverb", 0.8f);

    const auto withoutReverb = param ("filter", "0.2") + param ("resonance", "0.5");
    load (processor, envelope (document ("CorvaneState", R"( stateVersion="1")", withoutReverb)));

    EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue ("reverb")->load(), 0.0f);
    EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue ("filter")->load(), 0.2f);
    const auto& tree = processor.parameters.state;
    // There are six children again. The two from the document stay at the front in their order,
    // the missing ones are appended after them, and reverb lands at the last index.
    ASSERT_EQ (tree.getNumChildren(), 6);
    EXPECT_EQ (tree.getChild (0).getProperty ("id").toString(), "filter");
    EXPECT_EQ (tree.getChild (5).getProperty ("id").toString(), "reverb");
}

TEST (SavedState, UnknownAttributesAndChildrenSurviveTheNextSave)
{
    CorvaneProcessor processor;
    // stateVersion 7, an unknown author attribute and an unknown EXTRA child, none of which any
    // parameter reads.
    const auto text =
        document ("CorvaneState", R"( stateVersion="7" author="someone")", allParams() + R"(<EXTRA note="kept"/>)");
    load (processor, envelope (text));

    const auto saved = xmlTextOf (save (processor));
    // stateVersion is rewritten as 1 in its place, while author keeps its value after it.
    EXPECT_TRUE (saved.startsWith (declaration + R"(<CorvaneState stateVersion="1" author="someone">)")) << saved;
    EXPECT_TRUE (saved.contains (R"(<EXTRA note="kept"/>)")) << saved;
}

// The root tag is read in any letter case, as hosts have always had it read; whatever case it
// came in, the next save writes the one name every reader matches exactly.
TEST (SavedState, TheRootTagInAnyCaseIsSavedAsItsOwnName)
{
    for (const auto* tag : {"corvanestate", "CORVANESTATE", "cORVANEsTATE"})
    {
        SCOPED_TRACE (tag);
        CorvaneProcessor processor;
        load (processor, envelope (document (tag, R"( stateVersion="1")", allParams())));
        EXPECT_EQ (rawValues (processor), loadedValues);

        const auto saved = xmlTextOf (save (processor));
        EXPECT_TRUE (saved.startsWith (declaration + "<CorvaneState ")) << saved;
        EXPECT_TRUE (saved.endsWith ("</CorvaneState>")) << saved;
    }
}

TEST (SavedState, LengthFieldBeyondTheBlockUsesTheBytesThatAreThere)
{
    CorvaneProcessor processor;
    const auto text = document ("CorvaneState", R"( stateVersion="1")", allParams());
    // The length field claims 1000 bytes more than the block holds; the load reads the text that
    // is actually there.
    load (processor, envelope (text, static_cast<uint32_t> (text.getNumBytesAsUTF8() + 1000)));

    EXPECT_EQ (rawValues (processor), loadedValues);
}

TEST (SavedState, BadDocumentsChangeNothing)
{
    const auto good = document ("CorvaneState", R"( stateVersion="1")", allParams());
    auto wrongMagic = envelope (good);
    static_cast<char*> (wrongMagic.getData())[0] = 'X';
    auto cutShort = envelope (good);
    // Halving the block cuts the XML mid-document and drops the closing 0 byte.
    cutShort.setSize (cutShort.getSize() / 2);

    struct Case
    {
        const char* name;
        juce::MemoryBlock block;
    };
    // 0x80000000 has its top bit set, so read as a signed 32-bit length it is negative.
    const Case cases[] = {
        {"empty block", {}},
        {"8 bytes", juce::MemoryBlock (envelope (good).getData(), 8)},
        {"wrong magic", wrongMagic},
        {"length field 0", envelope (good, 0u)},
        {"negative length field", envelope (good, 0x80000000u)},
        {"XML cut in the middle", cutShort},
        {"not XML", envelope ("this is not a document")},
        {"empty text", envelope ("")},
        {"other root tag", envelope (document ("OtherState", "", allParams()))},
    };

    for (const auto& testCase : cases)
    {
        CorvaneProcessor processor;
        // Values are moved off their defaults first, so a refused block that reset anything would
        // show.
        setRaw (processor, "filter", -0.3f);
        setRaw (processor, "output", 3.0f);
        const auto valuesBefore = rawValues (processor);
        const auto documentBefore = save (processor);

        load (processor, testCase.block);

        EXPECT_EQ (rawValues (processor), valuesBefore) << testCase.name;
        // Comparing a save as well catches tree changes that no parameter reads, such as added
        // attributes or children.
        EXPECT_EQ (save (processor), documentBefore) << testCase.name;
    }
}
