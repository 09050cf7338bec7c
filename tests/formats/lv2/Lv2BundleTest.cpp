// The built Corvane.lv2 as LV2 hosts read it: Debian's lilv tools, and lilv's own view of the
// ports through our host, held to the processor's parameters.

#include "Lv2HostWorld.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <lv2/presets/presets.h>
#include <lv2/units/units.h>

#include <cstdio>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace
{
    const std::string pluginUri = Lv2HostWorld::pluginUri;

    struct ToolRun
    {
        int exitCode = -1;
        std::string output;
    };

    // One of lilv's tools, finding plug-ins where lv2Path says (the built bundle's folder alone
    // by default), with what it prints on stdout and stderr.
    ToolRun
    runLilvTool (const std::string& tool, const std::string& arguments,
                 const std::string& lv2Path =
                     juce::File (Lv2HostWorld::bundleFolder()).getParentDirectory().getFullPathName().toStdString())
    {
        const auto command = "LV2_PATH='" + lv2Path + "' '" + tool + "' " + arguments + " 2>&1";
        ToolRun run;
        if (auto* pipe = popen (command.c_str(), "r"))
        {
            char chunk[4096];
            for (size_t got; (got = fread (chunk, 1, sizeof chunk, pipe)) > 0;)
                run.output.append (chunk, got);
            const auto status = pclose (pipe);
            run.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
        }
        return run;
    }

    std::string nodeText (const LilvNode* node) { return node != nullptr ? lilv_node_as_string (node) : "(none)"; }

    // What a control input port says of its parameter, in the parameter's own terms.
    struct ControlPort
    {
        uint32_t index;
        std::string symbol;
        std::string name;
        float minimum, maximum, defaultValue;
        std::string unit;
        bool integer;
    };

    const ControlPort controlPorts[] = {
        {4, "filter", "Filter", -1.0f, 1.0f, 0.0f, "", false},
        {5, "resonance", "Resonance", 0.0f, 1.0f, 0.25f, "", false},
        {6, "delay", "Delay", 0.0f, 1.0f, 0.0f, "", false},
        {7, "delayTime", "Delay Time", 0.0f, 3.0f, 1.0f, "", true},
        {8, "reverb", "Reverb", 0.0f, 1.0f, 0.0f, "", false},
        {9, "output", "Output", -24.0f, 6.0f, 0.0f, LV2_UNITS__db, false},
    };
} // namespace

TEST (Lv2Bundle, LilvFindsOnlyCorvaneUnderItsUri)
{
    const auto run = runLilvTool (LV2LS, "");
    EXPECT_EQ (run.exitCode, 0);
    EXPECT_EQ (run.output, pluginUri + "\n");
}

// lv2info beside the LV2 specifications Debian installs, so lilv checks the bundle against them.
TEST (Lv2Bundle, Lv2InfoShowsTheControlsTheAudioTheLatencyAndTheUiWithoutAWarning)
{
    const auto bundleFolder = juce::File (Lv2HostWorld::bundleFolder()).getParentDirectory().getFullPathName();
    const auto run = runLilvTool (LV2INFO, pluginUri, bundleFolder.toStdString() + ":/usr/lib/lv2");
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const std::vector<std::string> expectedLines{
        "\tName:              Corvane\n",
        "\tAuthor:            Halvorn\n",
        "\tAuthor Homepage:   https://halvorn.com\n",
        "\tHas latency:       yes, reported by port 10\n",
        "\t\t" + pluginUri + "#ui\n\t\t\tClass:  http://lv2plug.in/ns/extensions/ui#X11UI\n",
        "\t\tSymbol:      in_1\n",
        "\t\tSymbol:      in_2\n",
        "\t\tSymbol:      out_1\n",
        "\t\tSymbol:      out_2\n",
        "\t\tSymbol:      filter\n",
        "\t\tSymbol:      resonance\n",
        "\t\tSymbol:      delay\n",
        "\t\tSymbol:      delayTime\n",
        "\t\tSymbol:      reverb\n",
        "\t\tSymbol:      output\n",
        "\t\tSymbol:      latency\n",
        "\t\t\t0 = \"1/4\"\n",
        "\t\t\t1 = \"Dotted 1/8\"\n",
        "\t\t\t2 = \"1/8\"\n",
        "\t\t\t3 = \"1/16\"\n",
    };
    for (const auto& line : expectedLines)
        EXPECT_NE (run.output.find (line), std::string::npos) << "lv2info did not print " << line << run.output;

    // Filter, delay or reverb (lilv shows one of a plug-in's classes), not LV2's base class.
    EXPECT_NE (run.output.find ("\tClass:             "), std::string::npos) << run.output;
    EXPECT_EQ (run.output.find ("\tClass:             Plugin\n"), std::string::npos) << run.output;

    // The factory presets, by name.
    for (const auto* name : {"Init", "Dub Throw", "Subtle Glue"})
        EXPECT_NE (run.output.find (" " + std::string (name) + "\n"), std::string::npos)
            << "lv2info lists no preset " << name << run.output;

    // lilv reports problems with a bundle's Turtle files among its output.
    const auto lowerCase = juce::String (run.output).toLowerCase();
    EXPECT_FALSE (lowerCase.contains ("error") || lowerCase.contains ("warning")) << run.output;
}

TEST (Lv2Bundle, LilvVerifiesThePlugin)
{
    Lv2HostWorld host;
    ASSERT_NE (host.plugin(), nullptr);
    EXPECT_TRUE (lilv_plugin_verify (host.plugin()));
    EXPECT_EQ (lilv_plugin_get_num_ports (host.plugin()), 12u);
}

TEST (Lv2Bundle, EachParameterIsAControlInputInItsOwnTerms)
{
    Lv2HostWorld host;
    const auto* plugin = host.plugin();
    ASSERT_NE (plugin, nullptr);

    auto* controlClass = lilv_new_uri (host.world(), LV2_CORE__ControlPort);
    auto* inputClass = lilv_new_uri (host.world(), LV2_CORE__InputPort);
    auto* unitKey = lilv_new_uri (host.world(), LV2_UNITS__unit);
    auto* integerProperty = lilv_new_uri (host.world(), LV2_CORE__integer);
    for (const auto& row : controlPorts)
    {
        SCOPED_TRACE (row.symbol);
        ASSERT_EQ (host.portIndex (row.symbol), row.index);
        const auto* port = lilv_plugin_get_port_by_index (plugin, row.index);
        EXPECT_TRUE (lilv_port_is_a (plugin, port, controlClass) && lilv_port_is_a (plugin, port, inputClass));

        auto* name = lilv_port_get_name (plugin, port);
        EXPECT_EQ (nodeText (name), row.name);
        lilv_node_free (name);

        LilvNode *defaultValue = nullptr, *minimum = nullptr, *maximum = nullptr;
        lilv_port_get_range (plugin, port, &defaultValue, &minimum, &maximum);
        EXPECT_EQ (lilv_node_as_float (minimum), row.minimum);
        EXPECT_EQ (lilv_node_as_float (maximum), row.maximum);
        EXPECT_EQ (lilv_node_as_float (defaultValue), row.defaultValue);
        // Integer ports carry integer numbers, the others decimals (what LV2 validators ask).
        for (const auto* value : {defaultValue, minimum, maximum})
            EXPECT_EQ (lilv_node_is_int (value), row.integer) << nodeText (value);
        lilv_node_free (defaultValue);
        lilv_node_free (minimum);
        lilv_node_free (maximum);

        auto* units = lilv_port_get_value (plugin, port, unitKey);
        EXPECT_EQ (units != nullptr ? nodeText (lilv_nodes_get_first (units)) : "", row.unit);
        lilv_nodes_free (units);
        EXPECT_EQ (lilv_port_has_property (plugin, port, integerProperty), row.integer);
    }
    lilv_node_free (integerProperty);
    lilv_node_free (unitKey);
    lilv_node_free (inputClass);
    lilv_node_free (controlClass);
}

// The bundle is installed elsewhere: nothing in it may point back at the source or the build.
TEST (Lv2Bundle, CarriesNoPathOfTheBuild)
{
    const auto bundle = juce::File (Lv2HostWorld::bundleFolder());
    const auto files = bundle.findChildFiles (juce::File::findFiles, false);
    EXPECT_EQ (files.size(), 4) << "expected Corvane.so, Corvane.ttl, manifest.ttl and presets.ttl";
    for (const auto& file : files)
    {
        SCOPED_TRACE (file.getFileName().toStdString());
        juce::MemoryBlock content;
        ASSERT_TRUE (file.loadFileAsData (content));
        const std::string bytes (static_cast<const char*> (content.getData()), content.getSize());
        for (const std::string path : {CORVANE_BUILD_DIR, CORVANE_SOURCE_DIR})
            EXPECT_EQ (bytes.find (path), std::string::npos) << "holds " << path;
    }
}
