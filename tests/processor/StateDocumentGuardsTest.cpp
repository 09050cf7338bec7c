/*
 * Tests the StateDocumentGuards checks one by one on hand-made text, ValueTrees and parsed XML,
 * without a processor. The checks are a scan of raw text before parsing, turning NaN values into
 * 0, dropping repeated ids, and finding an attribute given twice on any element.
 */
#include "StateDocumentGuards.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

namespace
{
    std::string repeated (const std::string& piece, int times)
    {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += piece;
        return text;
    }

    struct NestingCase
    {
        const char* what;
        std::string text;
        bool safe;
    };
} // namespace

// What JUCE's XML reader can't take must never get through: a document deep enough
// would crash the host's thread, one with a processing instruction after its start
// would hang it, one that is not UTF-8 would be read past its end.
TEST (StateDocumentGuards, RefusesWhatJucesReaderCantTake)
{
    // The limit covers every element, siblings as well as nested ones. A close tag inside an
    // attribute value doesn't lower the count, and start tags inside a comment still count towards
    // it.
    constexpr auto most = StateDocumentGuards::mostElements;
    const NestingCase cases[] = {
        {"our own document",
         R"(<?xml version="1.0" encoding="UTF-8"?> <CorvaneState><PARAM id="delay" value="0.0"/></CorvaneState>)",
         true},
        {"as many elements as allowed", repeated ("<a>", most) + repeated ("</a>", most), true},
        {"one element more", repeated ("<a>", most + 1) + repeated ("</a>", most + 1), false},
        {"as many siblings", repeated ("<a/>", most + 1), false},
        {"elements hidden in attribute values", repeated (R"(<a x="</z>">)", most + 1), false},
        {"elements hidden in a comment", "<a><!--" + repeated ("<a>", most + 1) + "--></a>", false},
        {"a processing instruction inside an element", R"(<?a?><e n=""><?b?>S)", false},
        {"a processing instruction after the declaration", R"(<?xml version="1.0"?><?b?><a/>)", false},
        {"not UTF-8", "<a>\xDF\xDF\xFF</a>", false},
        {"UTF-8 beyond ASCII", "<a>\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB5</a>", true},
        {"an overlong form", "<a>\xC0\xAF</a>", false},
        {"a surrogate", "<a>\xED\xA0\x80</a>", false},
        {"beyond U+10FFFF", "<a>\xF4\x90\x80\x80</a>", false},
        {"a sequence cut short", "<a>\xE2\x82", false},
    };

    // The byte count is passed explicitly, so the text needn't end in a 0 byte and the cut-short
    // row ends right after its last byte.
    for (const auto& c : cases)
        EXPECT_EQ (StateDocumentGuards::textIsSafeToRead (c.text.data(), static_cast<int> (c.text.size())), c.safe)
            << c.what;
}

TEST (StateDocumentGuards, ReadsNaNValuesAsZeroAndLeavesNumbersAlone)
{
    struct Case
    {
        const char* text;
        double value;
    };
    // Only NaN becomes 0, whatever its sign. inf is left as infinity for range limiting to handle
    // later.
    const Case cases[] = {{"nan", 0.0}, {"-nan", 0.0}, {"0.25", 0.25}, {"-24.0", -24.0}, {"inf", HUGE_VAL}};

    for (const auto& c : cases)
    {
        // Each case gets a fresh tree, so an earlier rewrite can't hide a later one.
        juce::ValueTree state ("CorvaneState");
        juce::ValueTree param ("PARAM");
        param.setProperty ("id", "reverb", nullptr);
        param.setProperty ("value", c.text, nullptr);
        state.appendChild (param, nullptr);

        StateDocumentGuards::readNaNValuesAsZero (state);
        EXPECT_EQ (static_cast<double> (state.getChild (0).getProperty ("value")), c.value)
            << "value \"" << c.text << "\"";
    }
}

TEST (StateDocumentGuards, KeepsTheFirstChildOfEachIdOnly)
{
    juce::ValueTree state ("CorvaneState");
    // Three children share the id delay with different values, so the value left behind shows
    // which one survived.
    for (const auto& [id, value] : {std::pair{"delay", 0.25}, {"reverb", 0.5}, {"delay", 0.75}, {"delay", 1.0}})
    {
        juce::ValueTree param ("PARAM");
        param.setProperty ("id", id, nullptr);
        param.setProperty ("value", value, nullptr);
        state.appendChild (param, nullptr);
    }
    state.appendChild (juce::ValueTree ("Extra"), nullptr);

    StateDocumentGuards::dropRepeatedIds (state);

    // The two later delay entries go; the first delay, reverb and Extra remain in their original
    // order.
    ASSERT_EQ (state.getNumChildren(), 3);
    EXPECT_EQ (state.getChild (0).getProperty ("id").toString(), "delay");
    EXPECT_EQ (static_cast<double> (state.getChild (0).getProperty ("value")), 0.25);
    EXPECT_EQ (state.getChild (1).getProperty ("id").toString(), "reverb");
    EXPECT_EQ (state.getChild (2).getType().toString(), "Extra") << "children without an id stay";
}

TEST (StateDocumentGuards, RefusesAnAttributeGivenTwiceAnywhere)
{
    // The last row repeats an attribute two levels below the root, so the check must walk every
    // descendant.
    const std::pair<const char*, bool> cases[] = {
        {R"(<CorvaneState a="1"><PARAM id="delay" value="0.5"/></CorvaneState>)", true},
        {R"(<CorvaneState a="1" a="2"/>)", false},
        {R"(<CorvaneState><PARAM id="delay" value="x" value="1.25"/></CorvaneState>)", false},
        {R"(<CorvaneState><Extra><Deeper b="1" b="1"/></Extra></CorvaneState>)", false},
    };
    for (const auto& [text, unique] : cases)
    {
        // parseXML gives a document for every row, repeats included, so the repeat has to be found
        // on the parsed elements.
        const auto xml = juce::parseXML (juce::String (text));
        ASSERT_NE (xml, nullptr) << text;
        EXPECT_EQ (StateDocumentGuards::attributesAreUnique (*xml), unique) << text;
    }
}
