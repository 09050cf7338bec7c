#include "StateDocumentGuards.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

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
        bool shallow;
    };
} // namespace

// The nesting count must never come out shallower than JUCE's parser will recurse: a
// document that hides its depth from the count would crash the host's thread.
TEST (StateDocumentGuards, CountsNestingAsDeepAsTheParserWillRecurse)
{
    constexpr auto limit = StateDocumentGuards::deepestNesting;
    const NestingCase cases[] = {
        {"our own document", R"(<?xml version="1.0"?> <CorvaneState><PARAM id="delay" value="0.0"/></CorvaneState>)",
         true},
        {"nested to the limit", repeated ("<a>", limit) + repeated ("</a>", limit), true},
        {"one level deeper", repeated ("<a>", limit + 1) + repeated ("</a>", limit + 1), false},
        {"unclosed levels", repeated ("<a>", limit + 1), false},
        {"many siblings", repeated ("<a></a><b/>", 1000), true},
        {"\"/>\" inside an attribute value", repeated (R"(<a x="/>">)", limit + 1), false},
        {"'>' inside an attribute value", repeated ("<a x='>'>", limit + 1), false},
        {"tags inside a comment", "<a><!--" + repeated ("<a>", 1000) + "--></a>", true},
        {"tags inside CDATA", "<a><![CDATA[" + repeated ("<a>", 1000) + "]]></a>", true},
        {"a truncated comment", "<a><!--" + repeated ("<a>", 1000), true},
    };

    for (const auto& c : cases)
        EXPECT_EQ (StateDocumentGuards::nestsShallowly (c.text.data(), static_cast<int> (c.text.size())), c.shallow)
            << c.what;
}

TEST (StateDocumentGuards, ReadsNaNValuesAsZeroAndLeavesNumbersAlone)
{
    struct Case
    {
        const char* text;
        double value;
    };
    const Case cases[] = {{"nan", 0.0}, {"-nan", 0.0}, {"0.25", 0.25}, {"-24.0", -24.0}, {"inf", HUGE_VAL}};

    for (const auto& c : cases)
    {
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
