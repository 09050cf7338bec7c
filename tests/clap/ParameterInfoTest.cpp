/*
 * Checks the parameter list the plug-in reports through the params extension against a fixed
 * table: count, order, ids, names, ranges, defaults and flags. It also checks that a fresh
 * instance holds those defaults, and that unknown ids and out-of-range indices return nothing.
 * Each test creates its own instance with CorvaneHost::create and reads it through
 * claphost::PluginParams. The table's row order is the order expected from the plug-in's index,
 * while value lookups go by id.
 */
#include "CorvaneHost.h"
#include "HostValues.h"
#include "ParameterIds.h"

#include "PluginParams.h"

#include <gtest/gtest.h>

namespace
{
    // One row per parameter, in the order the plug-in must list them: row i is compared with the
    // info at index i.
    struct ExpectedParam
    {
        clap_id id;
        const char* name;
        double minValue;
        double maxValue;
        double defaultValue;
        uint32_t flags;
    };

    // Used only for the stepped delay time, which can be automated but not modulated.
    constexpr uint32_t automatable = CLAP_PARAM_IS_AUTOMATABLE;
    // A host's modulators reach every continuous parameter; the stepped delay time is not
    // offered, and no parameter takes modulation per note, key, channel or port.
    constexpr uint32_t modulatable = CLAP_PARAM_IS_AUTOMATABLE | CLAP_PARAM_IS_MODULATABLE;

    // Floats travel normalised, so their defaults are the normalised positions of
    // filter 0, resonance 0.25, delay 0, reverb 0 and output 0 dB; "delayTime" travels as its index.
    const ExpectedParam expectedParams[] = {
        {ParamId::filter, "Filter", 0.0, 1.0, 0.5, modulatable},
        {ParamId::resonance, "Resonance", 0.0, 1.0, 0.25, modulatable},
        {ParamId::delay, "Delay", 0.0, 1.0, 0.0, modulatable},
        {ParamId::delayTime, "Delay Time", 0.0, 3.0, 1.0, automatable | CLAP_PARAM_IS_STEPPED},
        {ParamId::reverb, "Reverb", 0.0, 1.0, 0.0, modulatable},
        {ParamId::output, "Output", 0.0, 1.0, HostValue::output (0.0), modulatable},
    };

    // Defaults are compared within this margin, not exactly, because the plug-in's normalised
    // positions and the HostValue figures are computed separately.
    constexpr double valueTolerance = 1e-6;
} // namespace

TEST (Parameters, SixInOrderWithIdsNamesRangesDefaultsAndFlags)
{
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const claphost::PluginParams params (*plugin);
    ASSERT_TRUE (params.isAvailable());

    const auto infos = params.infos();
    // An assertion, so the loop below never indexes past the end of expectedParams.
    ASSERT_EQ (infos.size(), std::size (expectedParams));

    for (size_t index = 0; index < infos.size(); ++index)
    {
        const auto& expected = expectedParams[index];
        const auto& actual = infos[index];
        SCOPED_TRACE (std::string ("parameter ") + std::to_string (index) + " \"" + expected.name + "\"");

        EXPECT_EQ (actual.id, expected.id) << std::hex << "expected id 0x" << expected.id << ", got 0x" << actual.id;
        EXPECT_EQ (actual.name, expected.name);
        EXPECT_DOUBLE_EQ (actual.minValue, expected.minValue);
        EXPECT_DOUBLE_EQ (actual.maxValue, expected.maxValue);
        EXPECT_NEAR (actual.defaultValue, expected.defaultValue, valueTolerance);
        EXPECT_EQ (actual.flags, expected.flags)
            << std::hex << "expected flags 0x" << expected.flags << ", got 0x" << actual.flags;
    }
}

TEST (Parameters, FreshInstanceHoldsTheDefaults)
{
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const claphost::PluginParams params (*plugin);

    for (const auto& expected : expectedParams)
    {
        // Looked up by id, so this passes whatever order the plug-in lists the parameters in.
        const auto value = params.value (expected.id);
        ASSERT_TRUE (value.has_value()) << expected.name << " has no value";
        EXPECT_NEAR (*value, expected.defaultValue, valueTolerance) << expected.name;
    }
}

TEST (Parameters, UnknownIdsAndIndicesAreRefused)
{
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const claphost::PluginParams params (*plugin);
    constexpr clap_id unknown = 0x12345678;

    // Index 6 is one past the sixth and last parameter; CLAP_INVALID_ID is also tried as an index.
    EXPECT_FALSE (params.info (6).has_value());
    EXPECT_FALSE (params.info (CLAP_INVALID_ID).has_value());
    EXPECT_FALSE (params.value (unknown).has_value());
    EXPECT_FALSE (params.valueToText (unknown, 0.5).has_value());
    EXPECT_FALSE (params.textToValue (unknown, "0.5").has_value());
}
