#include "InProcessPlugin.h"
#include "TestProcessor.h"

#include <gtest/gtest.h>

// A processor without its own StateDocumentCheck decides about its documents itself: the
// adapter hands it every non-empty one unchanged, whatever format its own saved state has.
TEST (StateLoad, AProcessorWithoutADocumentCheckGetsEveryNonEmptyDocument)
{
    const std::vector<uint8_t> rawDocument = {0x00, 0xFE, 0xFF, 0x01, '<', 'x', 0x00, 0x80};

    struct Row
    {
        const char* ownState;
        bool savesXml;
    };
    for (const auto& row : {Row{"raw bytes", false}, Row{"binary XML", true}})
    {
        SCOPED_TRACE (std::string ("own saved state: ") + row.ownState);
        TestProcessor::savesXml = row.savesXml;
        const auto plugin = InProcessPlugin::create();
        ASSERT_NE (plugin, nullptr);
        ASSERT_NE (TestProcessor::lastCreated, nullptr);
        const auto& loaded = TestProcessor::lastCreated->loadedStates();

        EXPECT_TRUE (plugin->loadState (rawDocument)) << "an 8-byte raw document";
        ASSERT_EQ (loaded.size(), 1u) << "expected the document to reach setStateInformation once";
        EXPECT_EQ (loaded.back(), rawDocument) << "the document as setStateInformation got it";

        EXPECT_FALSE (plugin->loadState ({})) << "an empty document";
        EXPECT_EQ (loaded.size(), 1u) << "expected the empty document to stop before setStateInformation";
    }
    TestProcessor::savesXml = false;
}
