/*
 * Tests StateDocumentReader, which turns state text or a binary envelope into a ValueTree and
 * returns an invalid tree for anything it refuses. The read helper calls readText with the
 * expected root tag CorvaneState. The limits are taken from HardenedXmlReader's constants, so each
 * boundary is tried at the limit and one past it. Cases cover document type declarations and
 * entities, processing instructions and well-formedness, strict UTF-8, size limits, the tree an
 * accepted document gives, binary-looking attribute names, root tag matching and the envelope
 * layout.
 */
#include "state/StateDocumentReader.h"
#include "state/HardenedXmlReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

// The one way outside state text becomes a tree: what XML allows and our documents use is read,
// everything that could crash, hang or redirect a host's thread is refused.
namespace
{
    const std::string declaration = R"(<?xml version="1.0" encoding="UTF-8"?> )";

    std::string repeated (const std::string& piece, size_t times)
    {
        std::string text;
        for (size_t i = 0; i < times; ++i)
            text += piece;
        return text;
    }

    // Every root gets stateVersion 1; any extra root attributes must start with a space.
    std::string root (const std::string& inside, const std::string& rootAttributes = "")
    {
        return "<CorvaneState stateVersion=\"1\"" + rootAttributes + ">" + inside + "</CorvaneState>";
    }

    std::string state (const std::string& inside, const std::string& rootAttributes = "")
    {
        return declaration + root (inside, rootAttributes);
    }

    std::string param (const std::string& id, const std::string& value)
    {
        return "<PARAM id=\"" + id + "\" value=\"" + value + "\"/>";
    }

    // Attributes a0="" a1="" …, count of them.
    std::string attributes (size_t count)
    {
        std::string text;
        for (size_t i = 0; i < count; ++i)
            text += " a" + std::to_string (i) + "=\"\"";
        return text;
    }

    // readText is given the byte count, so embedded 0 bytes reach the reader and the text needn't
    // end in one.
    juce::ValueTree read (const std::string& text)
    {
        return StateDocumentReader ("CorvaneState").readText (text.data(), text.size());
    }

    // Element and attribute limits are cast to size_t to match the counts the helpers take.
    constexpr auto mostElements = static_cast<size_t> (HardenedXmlReader::mostElements);
    constexpr auto mostAttributesPerElement = static_cast<size_t> (HardenedXmlReader::mostAttributesPerElement);
    constexpr auto mostValueBytes = HardenedXmlReader::mostAttributeValueBytes;
    constexpr auto mostTextBytes = HardenedXmlReader::mostTextBytes;

    struct Case
    {
        const char* what;
        std::string text;
        bool accepted;
    };
} // namespace

TEST (StateDocumentReader, RefusesEveryDocumentTypeDeclarationAndEverythingItBrings)
{
    // Every row with a DOCTYPE is refused, internal or external, whether or not its entities are
    // used. The last row shows that the refusal follows markup, not text: the same characters
    // inside a comment are accepted.
    const Case cases[] = {
        {"a recursive entity (once a stack overflow in JUCE's reader)",
         R"(<?xml version="1.0" encoding="UTF-8"?> <!DOCTYPE CorvaneState [<!ENTITY a "&xa;">]><CorvaneState stateVersion="1"><PARAM id="filter" value="&a;"/></CorvaneState>)",
         false},
        {"a bare DOCTYPE", declaration + "<!DOCTYPE CorvaneState>" + root (param ("delay", "0.5")), false},
        {"an entity for a value",
         declaration + "<!DOCTYPE CorvaneState [<!ENTITY v \"0.5\">]>" + root (param ("delay", "&v;")), false},
        {"an entity declared and never used",
         declaration + "<!DOCTYPE CorvaneState [<!ENTITY v \"0.5\">]>" + root (param ("delay", "0.5")), false},
        {"an external entity",
         declaration + "<!DOCTYPE CorvaneState [<!ENTITY v SYSTEM \"file:///etc/hostname\">]>" +
             state (param ("delay", "&v;")),
         false},
        {"a parameter entity",
         declaration + "<!DOCTYPE CorvaneState [<!ENTITY % p \"<!ENTITY v 'x'>\"> %p;]>" +
             root (param ("delay", "&v;")),
         false},
        {"an external DTD",
         declaration + "<!DOCTYPE CorvaneState SYSTEM \"https://example.org/state.dtd\">" + root (""), false},
        {"a public DTD", declaration + "<!DOCTYPE CorvaneState PUBLIC \"-//x//y//EN\" \"state.dtd\">" + root (""),
         false},
        {"nested entity expansion",
         declaration +
             "<!DOCTYPE CorvaneState [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
             "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]>" +
             state ("", " x=\"&c;&c;&c;&c;\""),
         false},
        {"a DOCTYPE inside a comment is only text", declaration + "<!-- <!DOCTYPE x> -->" + root (""), true},
    };

    for (const auto& c : cases)
        EXPECT_EQ (read (c.text).isValid(), c.accepted) << c.what << "\n" << c.text;
}

TEST (StateDocumentReader, ReadsOnlyThePredefinedEntitiesAndCharacterReferences)
{
    // The five predefined entities and both decimal and hex character references, one of them
    // above U+FFFF, all decode inside a single attribute.
    const auto tree = read (state ("", R"( note="&lt;&gt;&amp;&quot;&apos;&#65;&#x42;&#x1F3B5;")"));
    ASSERT_TRUE (tree.isValid());
    EXPECT_EQ (tree.getProperty ("note").toString(), juce::String::fromUTF8 ("<>&\"'AB\xF0\x9F\x8E\xB5"));

    // Everything else after an ampersand is refused: an undeclared name, a predefined name in
    // capitals, a bare ampersand, and references to U+0000 or past U+10FFFF.
    const Case refused[] = {
        {"an entity never declared", state (param ("delay", "&v;")), false},
        {"a predefined entity in capitals", state (param ("delay", "&AMP;")), false},
        {"an ampersand alone", state (param ("delay", "a & b")), false},
        {"a character reference to U+0000", state (param ("delay", "&#0;")), false},
        {"a character reference beyond U+10FFFF", state (param ("delay", "&#x110000;")), false},
    };
    for (const auto& c : refused)
        EXPECT_EQ (read (c.text).isValid(), c.accepted) << c.what << "\n" << c.text;
}

TEST (StateDocumentReader, RefusesProcessingInstructionsAndDocumentsThatAreNotWellFormed)
{
    // Comments, CDATA and loose text are accepted between elements. The declaration must be the
    // very first bytes, so white space before it is refused, as is an empty or blank document.
    const Case cases[] = {
        {"our own document", state (param ("delay", "0.5")), true},
        {"no declaration", "<CorvaneState>" + param ("delay", "0.5") + "</CorvaneState>", true},
        {"comments, CDATA and text between elements",
         state ("\n  <!-- by hand -->\n  text <![CDATA[<not an element/>]]>" + param ("delay", "0.5") + "\n"), true},
        {"an instruction after the declaration", declaration + "<?php echo 1; ?>" + root (""), false},
        {"an instruction inside the root", state ("<?b?>"), false},
        {"an instruction after the root", state ("") + "<?b?>", false},
        {"an attribute given twice", state ("", R"( a="1" a="2")"), false},
        {"an attribute given twice on a child", state (R"(<PARAM id="delay" value="x" value="1.25"/>)"), false},
        {"an element never closed", declaration + "<CorvaneState>" + param ("delay", "0.5"), false},
        {"elements closed in the wrong order", state ("<a><b></a></b>"), false},
        {"text after the root", state ("") + "more", false},
        {"a second root", state ("") + "<CorvaneState/>", false},
        {"'<' inside a value", state (param ("delay", "<")), false},
        {"a declaration after white space", " " + state (""), false},
        {"nothing", "", false},
        {"white space only", "   ", false},
    };

    for (const auto& c : cases)
        EXPECT_EQ (read (c.text).isValid(), c.accepted) << c.what << "\n" << c.text;
}

TEST (StateDocumentReader, ReadsEveryDocumentAsStrictUtf8WhateverItsDeclarationSays)
{
    // The encoding named in the declaration is ignored: the bytes are read as UTF-8 and the
    // attribute holds the same characters.
    const auto latin1 = read (R"(<?xml version="1.0" encoding="ISO-8859-1"?><CorvaneState note=")"
                              "\xC3\xA9"
                              R"("/>)");
    ASSERT_TRUE (latin1.isValid()) << "a document declared Latin-1 holding UTF-8";
    EXPECT_EQ (latin1.getProperty ("note").toString(), juce::String::fromUTF8 ("\xC3\xA9"));

    // Only well-formed UTF-8 passes, even where the declaration names Latin-1. The UTF-16 row is
    // built with an explicit length of 10 so its 0 bytes stay in the string.
    const Case cases[] = {
        {"UTF-8 beyond ASCII", state ("", " note=\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB5\""), true},
        {"a Latin-1 byte", state ("", " note=\"\xE9\""), false},
        {"a Latin-1 byte in a document declared Latin-1",
         R"(<?xml version="1.0" encoding="ISO-8859-1"?><CorvaneState note=")"
         "\xE9"
         R"("/>)",
         false},
        {"an overlong form", state ("", " note=\"\xC0\xAF\""), false},
        {"a surrogate", state ("", " note=\"\xED\xA0\x80\""), false},
        {"beyond U+10FFFF", state ("", " note=\"\xF4\x90\x80\x80\""), false},
        {"a sequence cut short", state ("", " note=\"\xE2\x82\""), false},
        {"a lone continuation byte", state ("", " note=\"\x80\""), false},
        {"UTF-16", std::string ("\xFF\xFE<\0C\0/\0>\0", 10), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ (read (c.text).isValid(), c.accepted) << c.what;
}

TEST (StateDocumentReader, HoldsEachLimitAndRefusesOneBeyond)
{
    // nested(n) makes n elements in all, the root plus n - 1 nested a elements, so
    // nested(mostElements) sits exactly at the limit.
    const auto nested = [] (size_t depth)
    { return state (repeated ("<a>", depth - 1) + repeated ("</a>", depth - 1)); };
    // paddedTo(n) measures a document holding an empty comment, then fills the comment with spaces
    // to make up the difference, so the whole document is exactly n bytes. n must be at least that
    // bare size.
    const auto paddedTo = [] (size_t bytes)
    {
        const auto bare = state ("<!---->");
        return state ("<!--" + std::string (bytes - bare.size(), ' ') + "-->");
    };

    // Side by side, the root counts too, so mostElements - 1 siblings reach the limit. The
    // unclosed run of 100000 and the 40 000 attributes lie far past their limits and must be
    // refused too.
    const Case cases[] = {
        {"as many elements as allowed, nested", nested (mostElements), true},
        {"one element more, nested", nested (mostElements + 1), false},
        {"as many elements as allowed, side by side", state (repeated ("<a/>", mostElements - 1)), true},
        {"one element more, side by side", state (repeated ("<a/>", mostElements)), false},
        {"a hundred thousand nested elements never closed", declaration + repeated ("<a>", 100000), false},
        {"as many attributes as allowed on one element", state ("<a" + attributes (mostAttributesPerElement) + "/>"),
         true},
        {"one attribute more on one element", state ("<a" + attributes (mostAttributesPerElement + 1) + "/>"), false},
        {"40 000 attributes on one element", state ("", attributes (40000)), false},
        // 16 elements of 255 and the root's stateVersion and 15 more: 4096.
        {"as many attributes as allowed in all", state (repeated ("<a" + attributes (255) + "/>", 16), attributes (15)),
         true},
        {"one attribute more in all", state (repeated ("<a" + attributes (255) + "/>", 16), attributes (16)), false},
        {"a value as long as allowed", state ("", " a=\"" + std::string (mostValueBytes, 'x') + "\""), true},
        {"a value one byte longer", state ("", " a=\"" + std::string (mostValueBytes + 1, 'x') + "\""), false},
        {"a text as long as allowed", paddedTo (mostTextBytes), true},
        {"a text one byte longer", paddedTo (mostTextBytes + 1), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ (read (c.text).isValid(), c.accepted) << c.what;
}

TEST (StateDocumentReader, BuildsTheTreeInDocumentOrderAndMendsWhatTheParametersCantHold)
{
    // In document order: reverb 0.5, Extra with a child, delay nan, a second reverb, and output
    // -inf, with author after stateVersion on the root.
    const auto tree = read (state (param ("reverb", "0.5") + "<Extra b=\"2\"><Deeper/></Extra>" +
                                       param ("delay", "nan") + param ("reverb", "0.75") + param ("output", "-inf"),
                                   " author=\"someone\""));
    ASSERT_TRUE (tree.isValid());

    // Root attributes keep their document order.
    ASSERT_EQ (tree.getNumProperties(), 2);
    EXPECT_EQ (tree.getPropertyName (0).toString(), "stateVersion");
    EXPECT_EQ (tree.getPropertyName (1).toString(), "author");

    ASSERT_EQ (tree.getNumChildren(), 4) << "the second \"reverb\" is dropped: the parameter reads the first";
    // The first reverb keeps its text as written; only NaN values are rewritten.
    EXPECT_EQ (tree.getChild (0).getProperty ("value").toString(), "0.5");
    EXPECT_EQ (tree.getChild (1).getType().toString(), "Extra");
    EXPECT_EQ (tree.getChild (1).getChild (0).getType().toString(), "Deeper");
    EXPECT_EQ (static_cast<double> (tree.getChild (2).getProperty ("value")), 0.0) << "a NaN value reads as 0";
    EXPECT_EQ (static_cast<double> (tree.getChild (3).getProperty ("value")), -HUGE_VAL) << "infinity is limited later";
}

TEST (StateDocumentReader, KeepsAnAttributeNamedAsBinaryAsTheTextItIs)
{
    // JUCE's own reading decodes such an attribute with the size it claims: the first row made
    // it ask for 16 EiB and throw out of a state load.
    const char* const values[] = {"18446744073709551615.AAAA", "4000000000.AAAA", "0.", "-1.x", "3.AAAA", "no dot"};
    for (const auto* value : values)
    {
        const auto tree = read (state (param ("delay", "0.5") + "<PARAM id=\"filter\" base64:blob=\"" + value + "\"/>"));
        ASSERT_TRUE (tree.isValid()) << value;
        const auto written = tree.createXml();
        // getChildElement(1) is the second PARAM, the one carrying the attribute.
        EXPECT_EQ (written->getChildElement (1)->getStringAttribute ("base64:blob"), juce::String (value))
            << "a save writes the attribute back as it was read";
        // The ordinary PARAM before it still reads normally.
        EXPECT_EQ (tree.getChild (0).getProperty ("value").toString(), "0.5");
    }
}

TEST (StateDocumentReader, MatchesTheRootTagIgnoringCaseAndNothingElse)
{
    // Letter case is ignored across the whole tag name only; a namespace prefix makes it a
    // different tag.
    const Case cases[] = {
        {"CorvaneState", "<CorvaneState/>", true},      {"corvanestate", "<corvanestate/>", true},
        {"CORVANESTATE", "<CORVANESTATE/>", true},      {"another tag", "<OtherState/>", false},
        {"a prefixed tag", "<x:CorvaneState/>", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ (read (c.text).isValid(), c.accepted) << c.what;
}

TEST (StateDocumentReader, UnwrapsTheBinaryEnvelopeAsJuceWritesIt)
{
    const auto text = state (param ("delay", "0.5"));
    // Builds the envelope by hand, independent of JUCE's writer: the magic, the length as four
    // bytes with the low byte first, the text, and a closing 0.
    const auto wrap = [] (const std::string& xml, uint32_t length)
    {
        std::string block = "VC2!";
        for (int shift = 0; shift < 32; shift += 8)
            block += static_cast<char> ((length >> shift) & 0xFF);
        return block + xml + '\0';
    };
    const auto ownLength = static_cast<uint32_t> (text.size());

    // A length beyond the block reads the bytes that are there. The following are refused: a
    // length short of the text, a 0 byte inside the text even when the length counts it, a length
    // of 0 or with the top bit set, another magic, and a header with no text.
    const Case cases[] = {
        {"the text and its length", wrap (text, ownLength), true},
        {"a length beyond the block", wrap (text, ownLength + 1000), true},
        {"a length that cuts the text", wrap (text, ownLength - 1), false},
        {"a 0 byte inside the text", wrap (text.substr (0, 10) + '\0' + text.substr (10), ownLength + 1), false},
        {"a length of 0", wrap (text, 0), false},
        {"a negative length", wrap (text, 0x80000000u), false},
        {"another magic", "VC3!" + wrap (text, ownLength).substr (4), false},
        {"8 bytes", wrap (text, ownLength).substr (0, 8), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ (StateDocumentReader ("CorvaneState").readBinary (c.text.data(), c.text.size()).isValid(), c.accepted)
            << c.what;
    // A null pointer with a nonzero size gives an invalid tree.
    EXPECT_FALSE (StateDocumentReader ("CorvaneState").readBinary (nullptr, 100).isValid()) << "no data";
}
