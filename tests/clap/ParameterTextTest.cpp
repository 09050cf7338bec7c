#include "CorvaneHost.h"
#include "HostValues.h"
#include "ParameterIds.h"

#include "PluginParams.h"

#include <gtest/gtest.h>

namespace
{
    struct ValueToTextCase
    {
        const char* what;
        clap_id id;
        double value;
        const char* text;
    };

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
        {ParamId::filter, "HP 447 Hz", HostValue::filter (0.0), "no leading number: centre"},
        {ParamId::filter, "OFF", HostValue::filter (0.0), "no leading number: centre"},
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

    constexpr double textValueTolerance = 1e-5;
} // namespace

TEST (ParameterText, FreshInstanceShowsTheDefaultTexts)
{
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const claphost::PluginParams params (*plugin);

    const std::pair<clap_id, const char*> defaults[] = {
        {ParamId::filter, "OFF"},      {ParamId::resonance, "25%"}, {ParamId::delay, "0%"},
        {ParamId::delayTime, "1/8 D"}, {ParamId::reverb, "0%"},     {ParamId::output, "0.0 dB"},
    };
    for (const auto& [id, text] : defaults)
    {
        const auto value = params.value (id);
        ASSERT_TRUE (value.has_value());
        EXPECT_EQ (params.valueToText (id, *value).value_or ("<refused>"), text) << "parameter 0x" << std::hex << id;
    }
}

TEST (ParameterText, ValueToText)
{
    const auto plugin = CorvaneHost::create();
    ASSERT_NE (plugin, nullptr);
    const claphost::PluginParams params (*plugin);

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
        ASSERT_TRUE (value.has_value()) << "\"" << row.text << "\" was refused";
        EXPECT_NEAR (*value, row.value, textValueTolerance)
            << "\"" << row.text << "\" for parameter 0x" << std::hex << row.id << " (" << row.meaning << ")";
    }
}
