// How the renderer reads --set values, through Corvane's own texts: a table of what a user may
// type and the CLAP value that reaches the plug-in, or the reason it is refused. Corvane's CLAP
// values are positions 0 … 1 for its float parameters and the index for "Delay Time".

#include "ParameterLookup.h"
#include "ParameterValueReader.h"
#include "RenderError.h"

#include "LoadedPlugin.h"
#include "PluginParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace
{
    // Output's positions for a level in dB: the skew of 1.6 over -24 … +6 dB.
    double outputPosition (double decibels) { return std::pow ((decibels + 24.0) / 30.0, 1.6); }

    struct ReadingCase
    {
        std::string id;
        std::string typed;
        std::optional<double> expected; // nothing: refused
        std::string refusal = {};       // the message's start when refused
    };

    std::ostream& operator<< (std::ostream& out, const ReadingCase& reading)
    {
        return out << reading.id << "=" << reading.typed;
    }

    // Positions are read in single precision by the plug-in.
    constexpr double tolerance = 1e-6;

    const ReadingCase readingCases[] = {
        // A number in the parameter's own units, with or without its unit; a fraction for a
        // parameter shown in percent.
        {"filter", "-0.5", 0.25},
        {"filter", "1", 1.0},
        {"filter", "-1", 0.0},
        {"output", "-6", outputPosition (-6.0)},
        {"output", "-6 dB", outputPosition (-6.0)},
        {"output", "+6", 1.0},
        {"output", "-24.0 dB", 0.0},
        {"resonance", "40%", 0.4},
        {"resonance", "0.4", 0.4},
        {"resonance", "0", 0.0},
        {"resonance", "1", 1.0},
        {"resonance", "100%", 1.0},
        // The texts the parameters show, in any letter case, and texts of their form.
        {"filter", "OFF", 0.5},
        {"filter", "off", 0.5},
        {"filter", "LP 100 Hz", 0.0},
        {"delayTime", "1/4", 0.0},
        {"delayTime", "1/8 D", 1.0},
        {"delayTime", "1/8", 2.0},
        {"delayTime", "1/16", 3.0},
        // The step number of a stepped parameter whose texts hold no numbers to read.
        {"delayTime", "0", 0.0},
        {"delayTime", "3", 3.0},
        // Ids in any letter case, without spaces, or as CLAP's number.
        {"DelayTime", "1/8", 2.0},
        {"delay time", "1/8", 2.0},
        {"0xe40a06f0", "1/8", 2.0},
        {"3825862384", "1/8", 2.0},
        // Refused.
        {"filter", "1.01", std::nullopt, "filter: \"1.01\" is outside its range"},
        {"output", "6.1 dB", std::nullopt, "output: \"6.1 dB\" is outside its range"},
        {"output", "-25", std::nullopt, "output: \"-25\" is outside its range"},
        {"resonance", "101%", std::nullopt, "resonance: \"101%\" is outside its range"},
        {"resonance", "40", std::nullopt, "resonance: \"40\" is outside its range"},
        {"resonance", "-0.5", std::nullopt, "resonance: \"-0.5\" is outside its range"},
        {"filter", "LP 90 Hz", std::nullopt, "filter: \"LP 90 Hz\" is outside its range"},
        {"filter", "HP", std::nullopt, "filter: \"HP\" is not a value; give a number from -1 to 1"},
        {"output", "loud", std::nullopt, "output: \"loud\" is not a value; give a number from -24 to 6"},
        {"delayTime", "1/2", std::nullopt, "delayTime: \"1/2\" is not a value it takes"},
        {"delayTime", "-1", std::nullopt, "delayTime: \"-1\" is outside its range"},
        {"delayTime", "2.5", std::nullopt, "delayTime: \"2.5\" is not a value it takes"},
        {"feedback", "1", std::nullopt, "unknown parameter \"feedback\""},
        {"0x00000001", "1", std::nullopt, "unknown parameter 0x00000001"},
    };

    class ParameterReading : public ::testing::TestWithParam<ReadingCase>
    {
    protected:
        static void SetUpTestSuite()
        {
            plugin = LoadedPlugin::newInstance();
            ASSERT_NE (plugin, nullptr);
        }

        static void TearDownTestSuite() { plugin = nullptr; }

        static inline std::unique_ptr<claphost::HostedPlugin> plugin;
    };
} // namespace

TEST_P (ParameterReading, ReachesThePluginAsExpected)
{
    const auto& reading = GetParam();
    const claphost::PluginParams params (*plugin);
    const ParameterLookup lookup (params.infos());
    const ParameterValueReader reader (params);

    try
    {
        const auto value = reader.read (lookup.find (reading.id), reading.typed);
        ASSERT_TRUE (reading.expected.has_value()) << "took it as " << value << ", expected: " << reading.refusal;
        EXPECT_NEAR (value, *reading.expected, tolerance);
    }
    catch (const RenderError& error)
    {
        ASSERT_FALSE (reading.expected.has_value()) << "refused: " << error.what();
        EXPECT_EQ (std::string (error.what()).substr (0, reading.refusal.size()), reading.refusal)
            << "full message: " << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P (Table, ParameterReading, ::testing::ValuesIn (readingCases));

TEST (ParameterIds, NamesInLowerCamelCase)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Filter", "filter"}, {"Delay Time", "delayTime"}, {"LFO Rate", "lfoRate"}, {"Mix (dry/wet)", "mixDryWet"}};
    for (const auto& [name, id] : cases)
    {
        claphost::ParamInfo info;
        info.name = name;
        EXPECT_EQ (ParameterLookup::idFor (info), id) << "for \"" << name << '"';
    }
}
