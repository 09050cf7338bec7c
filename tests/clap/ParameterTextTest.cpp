/*
 * Checks the conversions between host values and display text through the params extension. It
 * covers the texts of a fresh instance, fixed value-to-text rows and fixed text-to-value rows. A
 * dense round trip over each parameter's range checks that every shown text reads back to a value
 * showing the same text. Texts that are not valid UTF-8 must be refused. Filter and output rows
 * are written as positions and decibels and turned into host values by the HostValue helpers.
 * Every test works on its own fresh instance.
 */
#include "CorvaneHost.h"
#include "HostValues.h"
#include "ParameterIds.h"

#include "PluginParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
    // One display row; what labels a failure and is never sent to the plug-in.
    struct ValueToTextCase
    {
        const char* what;
        clap_id id;
        double value;
        const char* text;
    };

    // One typed-text row; meaning says why the value is expected and is printed only on failure.
    struct TextToValueCase
    {
        clap_id id;
        const char* text;
        double value;
        const char* meaning;
    };

    // Each row: the value the host sends and the text the plug-in must show for it.
    // The host's value reaches the parameter as a float, so a row exactly on a text
    // threshold could land on either side of it; the thresholds themselves are
    // checked on raw values by the processor's own tests.
    const ValueToTextCase valueToTextCases[] = {
        {"filter +0.009", ParamId::filter, HostValue::filter (0.009), "OFF"},
        {"filter -0.009", ParamId::filter, HostValue::filter (-0.009), "OFF"},
        {"filter +0.0101", ParamId::filter, HostValue::filter (0.0101), "HP 21 Hz"},
        {"filter -0.0101", ParamId::filter, HostValue::filter (-0.0101), "LP 19.0 kHz"},
        {"filter -0.6", ParamId::filter, HostValue::filter (-0.6), "LP 833 Hz"},
        {"filter -0.5", ParamId::filter, HostValue::filter (-0.5), "LP 1.41 kHz"},
        {"filter +0.5", ParamId::filter, HostValue::filter (0.5), "HP 447 Hz"},
        {"filter +0.75", ParamId::filter, HostValue::filter (0.75), "HP 2.11 kHz"},
        {"filter +0.9", ParamId::filter, HostValue::filter (0.9), "HP 5.37 kHz"},
        {"filter +1", ParamId::filter, HostValue::filter (1.0), "HP 10.0 kHz"},
        {"filter -1", ParamId::filter, HostValue::filter (-1.0), "LP 100 Hz"},
        {"resonance 0.125 (half to even)", ParamId::resonance, 0.125, "12%"},
        {"delay 0.625 (half to even)", ParamId::delay, 0.625, "62%"},
        {"reverb 0.375", ParamId::reverb, 0.375, "38%"},
        {"resonance 1", ParamId::resonance, 1.0, "100%"},
        {"delayTime 0", ParamId::delayTime, 0.0, "1/4"},
        {"delayTime 2", ParamId::delayTime, 2.0, "1/8"},
        {"delayTime 3", ParamId::delayTime, 3.0, "1/16"},
        {"output -0.04 dB", ParamId::output, HostValue::output (-0.04), "0.0 dB"},
        {"output -0.0501 dB", ParamId::output, HostValue::output (-0.0501), "-0.1 dB"},
        {"output +0.05 dB", ParamId::output, HostValue::output (0.05), "+0.1 dB"},
        {"output +6 dB", ParamId::output, HostValue::output (6.0), "+6.0 dB"},
        {"output -24 dB", ParamId::output, HostValue::output (-24.0), "-24.0 dB"},
        {"output -12 dB", ParamId::output, HostValue::output (-12.0), "-12.0 dB"},
    };

    // Each row: the text a user types into the host's field and the host value it must give.
    const TextToValueCase textToValueCases[] = {
        {ParamId::filter, "HP 447 Hz", HostValue::filter (std::log (447.0 / 20.0) / std::log (500.0)),
         "cutoff law inverted"},
        {ParamId::filter, "hp 447 hz", HostValue::filter (std::log (447.0 / 20.0) / std::log (500.0)), "in any case"},
        {ParamId::filter, "LP 1.41 kHz", HostValue::filter (-std::log (1410.0 / 20000.0) / std::log (0.005)),
         "low-pass side"},
        {ParamId::filter, "HP 10.0 kHz", HostValue::filter (1.0), "the top of the high-pass side"},
        {ParamId::filter, "LP 100 Hz", HostValue::filter (-1.0), "the bottom of the low-pass side"},
        {ParamId::filter, "HP 20 kHz", HostValue::filter (1.0), "limited to +1"},
        {ParamId::filter, "LP 50 Hz", HostValue::filter (-1.0), "limited to -1"},
        {ParamId::filter, "OFF", HostValue::filter (0.0), "centre"},
        {ParamId::filter, "off", HostValue::filter (0.0), "centre"},
        {ParamId::filter, "BP 447 Hz", HostValue::filter (0.0), "not a filter text, no leading number: centre"},
        {ParamId::filter, "0.5", HostValue::filter (0.5), "a position"},
        {ParamId::filter, "-1", HostValue::filter (-1.0), "a position"},
        {ParamId::delayTime, "1/8", HostValue::eighth, "exact name"},
        {ParamId::delayTime, "1/16", HostValue::sixteenth, "exact name"},
        {ParamId::delayTime, "1/8 D", HostValue::dottedEighth, "exact name"},
        {ParamId::delayTime, "1/8 d", HostValue::quarter, "names are case-sensitive: first division"},
        {ParamId::delayTime, "fast", HostValue::quarter, "no name: first division"},
        {ParamId::resonance, "abc", 0.0, "no number"},
        {ParamId::resonance, "150", 1.0, "limited to 100%"},
        {ParamId::resonance, "-20%", 0.0, "limited to 0%"},
        {ParamId::resonance, "25.0 %", 0.25, "percent"},
        {ParamId::delay, "25%", 0.25, "percent"},
        {ParamId::reverb, "25", 0.25, "percent without its sign"},
        {ParamId::output, "+10 dB", HostValue::output (6.0), "limited to +6 dB"},
        {ParamId::output, "-40", HostValue::output (-24.0), "limited to -24 dB"},
        {ParamId::output, "-6 dB", HostValue::output (-6.0), "decibels"},
        {ParamId::output, " -6.0dB", HostValue::output (-6.0), "leading space and no gap"},
        {ParamId::output, "-6", HostValue::output (-6.0), "decibels without unit"},
    };

    // Looser than the parameter-info tests' tolerance: read-back values are compared with figures
    // the test derives itself, such as the log formula for "HP 447 Hz".
    constexpr double textValueTolerance = 1e-5;
} // namespace

TEST (ParameterText, FreshInstanceShowsTheDefaultTexts)
{
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const claphost::PluginParams params (*plugin);

    // Delay time shows its division name; with index 0 as "1/4", 2 as "1/8" and 3 as "1/16" in the
    // rows above, the default index 1 reads "1/8 D".
    const std::pair<clap_id, const char*> defaults[] = {
        {ParamId::filter, "OFF"},      {ParamId::resonance, "25%"}, {ParamId::delay, "0%"},
        {ParamId::delayTime, "1/8 D"}, {ParamId::reverb, "0%"},     {ParamId::output, "0.0 dB"},
    };
    for (const auto& [id, text] : defaults)
    {
        const auto value = params.value (id);
        ASSERT_TRUE (value.has_value());
        // A refused conversion becomes the text "<refused>", so it fails as a readable mismatch
        // instead of an empty optional being read.
        EXPECT_EQ (params.valueToText (id, *value).value_or ("<refused>"), text) << "parameter 0x" << std::hex << id;
    }
}

TEST (ParameterText, ValueToText)
{
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const claphost::PluginParams params (*plugin);

    // Every row is checked even after a failure, since EXPECT_EQ does not stop the loop.
    for (const auto& row : valueToTextCases)
        EXPECT_EQ (params.valueToText (row.id, row.value).value_or ("<refused>"), row.text)
            << row.what << " (host value " << row.value << ")";
}

TEST (ParameterText, TextToValue)
{
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const claphost::PluginParams params (*plugin);

    for (const auto& row : textToValueCases)
    {
        const auto value = params.textToValue (row.id, row.text);
        // An assertion: the first refused text ends the test, and later rows go unchecked until it
        // passes.
        ASSERT_TRUE (value.has_value()) << "\"" << row.text << "\" was refused";
        EXPECT_NEAR (*value, row.value, textValueTolerance)
            << "\"" << row.text << "\" for parameter 0x" << std::hex << row.id << " (" << row.meaning << ")";
    }
}

// Hosts and users paste back the texts the plug-in shows: every text must read back to a
// value that shows the same text. The grid is dense enough to meet every filter text of
// the knob's travel, and holds the ends and the text thresholds of each parameter.
TEST (ParameterText, EveryShownTextReadsBackToItself)
{
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const claphost::PluginParams params (*plugin);

    // last is the top of the host range, 1 for normalised parameters and 3 for the delay-time
    // index; thresholds are extra values checked besides the grid.
    struct GridCase
    {
        clap_id id;
        double last;
        std::vector<double> thresholds;
    };
    // Each filter position becomes three host values, 1e-7 below, on and above it, so both sides
    // of a text boundary are read back; the 11 positions give 33 values.
    const auto positions = [] (std::initializer_list<double> raw)
    {
        std::vector<double> values;
        for (const auto position : raw)
            for (const auto nudge : {-1e-7, 0.0, 1e-7})
                values.push_back (HostValue::filter (position) + nudge);
        return values;
    };
    // Output levels in decibels turned into host values, without nudges.
    const auto levels = [] (std::initializer_list<double> decibels)
    {
        std::vector<double> values;
        for (const auto level : decibels)
            values.push_back (HostValue::output (level));
        return values;
    };
    const GridCase cases[] = {
        // the centre band, Hz to kHz, 2 to 1 decimals
        {ParamId::filter, 1.0,
         positions ({0.0, 0.01, -0.01, 0.05, -0.05, 0.62949, -0.56541, -0.13082, 0.99992, 1.0, -1.0})},
        {ParamId::resonance, 1.0, {0.005, 0.015, 0.125, 0.995}},
        {ParamId::delay, 1.0, {0.005, 0.625}},
        {ParamId::delayTime, 3.0, {1.0, 2.0}},
        {ParamId::reverb, 1.0, {0.375}},
        {ParamId::output, 1.0, levels ({-0.05, 0.05, -0.04, -24.0, 6.0})},
    };

    // The grid runs from 0 to last inclusive, in 20,001 values; for a range of 1 the step is
    // 0.00005.
    constexpr int gridSteps = 20000;
    for (const auto& row : cases)
    {
        // Thresholds first, then the grid, so one loop walks both.
        auto values = row.thresholds;
        for (int step = 0; step <= gridSteps; ++step)
            values.push_back (row.last * step / gridSteps);

        // Every mismatch is counted, but only the first five are reported one by one to keep a
        // failing run's output short; the total is checked after the loop.
        int mismatches = 0;
        for (const auto value : values)
        {
            // Every value must have a text; an assertion here ends the test.
            const auto text = params.valueToText (row.id, value);
            ASSERT_TRUE (text.has_value());
            const auto readBack = params.textToValue (row.id, *text);
            ASSERT_TRUE (readBack.has_value()) << "\"" << *text << "\" was refused";
            // The read-back value is shown again, and its text must equal the first one.
            const auto textAgain = params.valueToText (row.id, *readBack).value_or ("<refused>");
            // The count only increases when the texts differ, because && skips its right side
            // otherwise.
            if (textAgain != *text && ++mismatches <= 5)
                ADD_FAILURE() << "parameter 0x" << std::hex << row.id << std::dec << ", host value " << value << ": \""
                              << *text << "\" read back as " << *readBack << ", which shows \"" << textAgain << "\"";
        }
        EXPECT_EQ (mismatches, 0) << "parameter 0x" << std::hex << row.id;
    }
}

// CLAP texts are UTF-8; anything else is refused rather than read past its end.
TEST (ParameterText, TextThatIsNotUtf8IsRefused)
{
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const claphost::PluginParams params (*plugin);

    // Each of the six parameters gets three texts: a single byte UTF-8 never uses, a lead byte
    // whose continuation is missing at the end, and a valid number followed by a byte UTF-8 never
    // uses.
    for (const auto id : ParamId::all)
        for (const std::string text : {"\xFA", "HP \xC3", "0.5\xFF"})
            EXPECT_FALSE (params.textToValue (id, text).has_value())
                << "parameter 0x" << std::hex << id << " took a text that is not UTF-8";
}
