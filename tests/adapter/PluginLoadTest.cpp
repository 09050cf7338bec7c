#include "InProcessPlugin.h"
#include "TestProcessor.h"

#include <clap/ext/params.h>
#include <ClapMissingDeclarations.h>
#include <gtest/gtest.h>

#include <string>

// A load the user makes inside the plug-in (its editor's preset menu, a paste) reaches the host as
// the host's own loads do: one rescan of the values, and which preset it was where there is one,
// never a stream of value events a host writing automation would record.
namespace
{
    // What the host was told, as one line: the rescans, the preset reports and the value events
    // of the next flush.
    std::string hostHeard (InProcessPlugin& plugin)
    {
        claphost::InputEventList in;
        claphost::OutputEventList out;
        plugin.flush (in, out);

        std::string heard;
        for (const auto flags : plugin.host().calls().paramRescans)
            heard += flags == CLAP_PARAM_RESCAN_VALUES ? "rescan values; " : "rescan " + std::to_string (flags) + "; ";
        for (const auto& report : plugin.host().calls().presetLoads)
            heard += std::string (report.loaded ? "loaded " : "failed ") + std::to_string (report.locationKind) + " '" +
                     report.location + "' " + (report.hasLoadKey ? "'" + report.loadKey + "'" : "null") + "; ";
        for (const auto& event : out.events())
            if (event.type == CLAP_EVENT_PARAM_VALUE)
                heard += "value event; ";
        return heard;
    }
} // namespace

TEST (PluginLoad, ReachesTheHostAsOneRescanAndThePresetItWas)
{
    using Kind = format_core::PresetIdentity::Kind;
    struct Case
    {
        const char* what;
        Kind kind;
        const char* key;
        bool succeeds;
        const char* heard;
    };
    const Case cases[] = {
        {"a factory preset", Kind::factory, "bright", true, "rescan values; loaded 1 '' 'bright'; "},
        {"a preset file", Kind::file, "/presets/Warm.corvanepreset", true,
         "rescan values; loaded 0 '/presets/Warm.corvanepreset' null; "},
        {"a paste, which names no preset", Kind::none, "", true, "rescan values; "},
        {"a load that fails", Kind::factory, "bright", false, ""},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.what);
        const auto plugin = InProcessPlugin::create();
        ASSERT_NE (plugin, nullptr);
        ASSERT_NE (TestProcessor::lastCreated, nullptr);

        EXPECT_EQ (TestProcessor::lastCreated->loadAsItsEditorWould ({row.kind, row.key}, 0.8f, row.succeeds),
                   row.succeeds);
        EXPECT_EQ (hostHeard (*plugin), row.heard);
        EXPECT_FLOAT_EQ (TestProcessor::lastCreated->gain().get(), row.succeeds ? 0.8f : 0.5f);
    }
}

TEST (PluginLoad, AnEditAfterTheLoadIsReportedAgain)
{
    const auto plugin = InProcessPlugin::create();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (TestProcessor::lastCreated->loadAsItsEditorWould ({}, 0.8f, true));
    hostHeard (*plugin);

    // The user's own drag on the editor, after the load: the host must record this one.
    TestProcessor::lastCreated->gain().setValueNotifyingHost (0.25f);
    EXPECT_EQ (hostHeard (*plugin), "rescan values; value event; ");
}
