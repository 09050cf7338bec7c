// A processor with factory programs (one of the tests' own): each program it names is an LV2
// preset labelled with the name, which recalls the program's state and port values as lilv
// applies presets for hosts; a nameless program is none.

#include "HostedLv2Instance.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <lv2/atom/atom.h>
#include <lv2/presets/presets.h>

#include <cstdio>
#include <map>

#include <sys/wait.h>

namespace
{
    // The tests' own processor with named programs, loaded from NAMED_PROGRAMS_BUNDLE rather than
    // the main plug-in's bundle.
    const std::string pluginUri = "urn:corvane-tests:named-programs";

    // What the bundle must offer: the named programs, by label, with the gain each sets.
    const std::map<std::string, float> expectedPresets{
        {"Quiet", 0.25f},
        {"Loud \"& Bright\"", 1.0f},
        {"Near <silence>", 0.0625f},
    };

    // lilv's port-value callback. It writes the value to the instance's control port by symbol; a
    // value of any size other than one float is dropped.
    void setPortValue (const char* symbol, void* userData, const void* value, uint32_t size, uint32_t)
    {
        if (size == sizeof (float))
            static_cast<HostedLv2Instance*> (userData)->setControl (symbol, *static_cast<const float*> (value));
    }

    // Reads the gain attribute from the root of the saved document. -1 stands for no save,
    // unparsable XML or no attribute, and lies outside every expected gain.
    float savedGain (HostedLv2Instance& lv2)
    {
        const auto saved = lv2.saveState();
        const auto xml =
            saved ? juce::AudioProcessor::getXmlFromBinary (saved->value.data(), static_cast<int> (saved->value.size()))
                  : nullptr;
        return xml != nullptr ? static_cast<float> (xml->getDoubleAttribute ("gain", -1.0)) : -1.0f;
    }
} // namespace

TEST (Lv2Presets, EachNamedProgramIsAPresetThatRecallsIt)
{
    Lv2HostWorld world (NAMED_PROGRAMS_BUNDLE, pluginUri);
    ASSERT_NE (world.plugin(), nullptr);
    auto* presetClass = lilv_new_uri (world.world(), LV2_PRESETS__Preset);
    auto* labelKey = lilv_new_uri (world.world(), LILV_NS_RDFS "label");
    // Lists the resources the plug-in declares as related, keeping those typed as presets.
    auto* presets = lilv_plugin_get_related (world.plugin(), presetClass);

    std::map<std::string, float> found;
    LILV_FOREACH (nodes, entry, presets)
    {
        const auto* preset = lilv_nodes_get (presets, entry);
        // A preset's own data must be loaded into the world before its label or state can be read.
        lilv_world_load_resource (world.world(), preset);
        auto* label = lilv_world_get (world.world(), preset, labelKey, nullptr);
        const std::string name = label != nullptr ? lilv_node_as_string (label) : "(no label)";
        lilv_node_free (label);
        SCOPED_TRACE (name);

        auto* state = lilv_state_new_from_world (world.world(), world.urids().mapFeatureData(), preset);
        ASSERT_NE (state, nullptr);
        HostedLv2Instance lv2 (world, 48000.0, 256);
        ASSERT_TRUE (lv2.isValid());
        // Restores the preset's state first, then hands each of its port values to setPortValue
        // with the instance as user data.
        lilv_state_restore (state, lv2.lilvInstance(), setPortValue, &lv2, 0, nullptr);
        lilv_state_free (state);
        // Keyed by label, so a repeated label overwrites its entry. A preset without a label
        // enters as "(no label)", which the final comparison rejects.
        found[name] = savedGain (lv2);
        // The port value the preset sets must equal the gain its state document holds.
        EXPECT_EQ (lv2.control ("gain"), found[name]) << "the preset's port value is not its state's";
    }
    // The map must match exactly: the same labels, each with its gain, and no extra preset such as
    // one for a nameless program.
    EXPECT_EQ (found, expectedPresets);

    lilv_nodes_free (presets);
    lilv_node_free (labelKey);
    lilv_node_free (presetClass);
}

TEST (Lv2Presets, Lv2InfoListsThemWithoutAWarning)
{
    const auto folder = juce::File (NAMED_PROGRAMS_BUNDLE).getParentDirectory().getFullPathName().toStdString();
    // LV2_PATH names only the bundle's parent folder and /usr/lib/lv2, and stderr is merged into
    // the captured output.
    const auto command = "LV2_PATH='" + folder + ":/usr/lib/lv2' '" LV2INFO "' " + pluginUri + " 2>&1";
    std::string output;
    // If popen fails, the output stays empty and every label check below fails.
    if (auto* pipe = popen (command.c_str(), "r"))
    {
        char chunk[4096];
        for (size_t got; (got = fread (chunk, 1, sizeof chunk, pipe)) > 0;)
            output.append (chunk, got);
        // pclose returns lv2info's exit status; anything but 0 fails the test and prints what the
        // tool said.
        EXPECT_EQ (pclose (pipe), 0) << output;
    }
    for (const auto& [label, gain] : expectedPresets)
        EXPECT_NE (output.find (label), std::string::npos) << label << " is not among the presets:\n" << output;
    const auto lowerCase = juce::String (output).toLowerCase();
    // Case-insensitive, so "Warning" or "ERROR" from either stream fails the test too.
    EXPECT_FALSE (lowerCase.contains ("error") || lowerCase.contains ("warning")) << output;
}
