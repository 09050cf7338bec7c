// This build's Corvane.clap against the renders of a build for another processor (x86-64 for an
// ARM64 build), written by that build's reference-renders into the folder named by
// CORVANE_REFERENCE_RENDERS: the same inputs, through the same scenarios, must come out with the
// same bits (or within the largest difference the scenario states, with its reason).
#include "RenderDifference.h"
#include "RenderScenarios.h"
#include "SampleFile.h"
#include "ScenarioRenderer.h"

#include "DemoPhrase.h"

#include "PluginLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace
{
    std::string referenceFolder()
    {
        const char* folder = std::getenv ("CORVANE_REFERENCE_RENDERS");
        return folder != nullptr ? folder : "";
    }

    class ArchitectureRenders : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            library = std::make_unique<claphost::PluginLibrary> (CORVANE_CLAP_FILE);
            initialised = library->init();
        }

        static void TearDownTestSuite()
        {
            library->deinit();
            library = nullptr;
        }

        void SetUp() override
        {
            ASSERT_FALSE (referenceFolder().empty()) << "CORVANE_REFERENCE_RENDERS names no folder";
            ASSERT_TRUE (initialised) << "clap_entry.init failed for " << CORVANE_CLAP_FILE;
        }

        static std::string fileOf (const RenderScenario& scenario, const char* what)
        {
            return referenceFolder() + "/" + scenario.fileName + what;
        }

        static inline std::unique_ptr<claphost::PluginLibrary> library;
        static inline bool initialised = false;
    };
} // namespace

TEST_F (ArchitectureRenders, EachScenarioEqualsTheReference)
{
    const ScenarioRenderer renderer (*library, CORVANE_PLUGIN_ID);
    for (const auto& scenario : RenderScenarios::all())
    {
        const auto input = SampleFile::read (fileOf (scenario, ".input"));
        const auto reference = SampleFile::read (fileOf (scenario, ".output"));
        if (!input || !reference)
        {
            ADD_FAILURE() << scenario.fileName << ": no reference render in " << referenceFolder();
            continue;
        }
        const auto rendered = renderer.render (scenario, *input);
        if (!rendered)
        {
            ADD_FAILURE() << scenario.fileName << ": the plug-in refused to render";
            continue;
        }
        const auto difference = RenderDifference::between (*rendered, *reference);
        EXPECT_TRUE (difference.sameShape) << scenario.fileName << ": " << difference.describe();
        EXPECT_LE (difference.largest, scenario.largestDifference)
            << scenario.fileName << " (" << scenario.description << "): " << difference.describe();
        if (scenario.largestDifference == 0.0f)
        {
            EXPECT_EQ (difference.differingSamples, 0u)
                << scenario.fileName << " (" << scenario.description << "): " << difference.describe();
        }
    }
}

// The input itself, made here by the same code: the demo phrase's sines and exponentials come
// from the C library of each processor, and the install's demo renders it where it runs.
TEST_F (ArchitectureRenders, TheDemoPhraseIsTheReferenceInput)
{
    const auto reference = SampleFile::read (referenceFolder() + "/demo-defaults.input");
    ASSERT_TRUE (reference.has_value()) << "no demo phrase in " << referenceFolder();
    const auto difference = RenderDifference::between (DemoPhrase::render(), *reference);
    EXPECT_EQ (difference.differingSamples, 0u) << difference.describe();
    EXPECT_TRUE (difference.sameShape) << difference.describe();
}
