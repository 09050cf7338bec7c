#include "InProcessPlugin.h"
#include "TestProcessor.h"

#include <gtest/gtest.h>

// The host's activate is a C call: an exception from prepareToPlay must end there as a refusal.
TEST (Activate, AThrowingPrepareToPlayIsARefusal)
{
    const auto plugin = InProcessPlugin::create();
    ASSERT_NE (plugin, nullptr);

    struct Row
    {
        const char* what;
        bool prepareThrows;
        bool activates;
    };
    const Row rows[] = {
        {"prepareToPlay throws", true, false},
        {"prepareToPlay throws again", true, false},
        {"prepareToPlay succeeds", false, true},
    };

    for (const auto& row : rows)
    {
        TestProcessor::prepareThrows = row.prepareThrows;
        bool activated = !row.activates;
        EXPECT_NO_THROW (activated = plugin->activate (48000.0, 256)) << row.what;
        EXPECT_EQ (activated, row.activates) << row.what;
    }
    TestProcessor::prepareThrows = false;
}
